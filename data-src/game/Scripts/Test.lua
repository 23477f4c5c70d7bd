-- Page 16: the credits are played when "Credits" is chosen; this page stands in for them
-- when a splash page leaves to it by itself.
SetBackground("Assets/Images/Menu/Backgrounds/Test.bmp")
SetFontSize("Harrington", 26)
SetTitleColor(0.3, 0.15, 0.05, 1.0)
SetSelectedColor(0.7, 0.1, 0.05, 1.0)
SetNonSelectedColor(0.25, 0.17, 0.1, 1.0)
SetPageTitle("Bardwyn", 350, 230)
AddButton("Main Menu", 335, 380, "MAIN")
SetMenuEffect(1, "FadeIn")
