-- Page 16: the credits are played when "Credits" is chosen; this page stands in for them
-- when a splash page leaves to it by itself.
SetBackground("Assets/Images/Menu/Backgrounds/Test.bmp")
SetFontSize("Harrington", 26)
SetTitleColor(1.0, 0.85, 0.35, 1.0)
SetSelectedColor(1.0, 0.8, 0.2, 1.0)
SetNonSelectedColor(0.8, 0.75, 0.65, 1.0)
SetPageTitle("Bardwyn", 340, 200)
AddButton("Main Menu", 330, 380, "MAIN")
SetMenuEffect(1, "FadeIn")
