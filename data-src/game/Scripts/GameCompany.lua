-- Page 1: the company's splash. It fades in, rests and leaves by itself to the main menu.
SetBackground("Assets/Images/Menu/Backgrounds/Company.bmp")
SetFontSize("Harrington", 26)
SetTitleColor(1.0, 0.92, 0.7, 1.0)
SetSelectedColor(0.85, 0.8, 0.7, 1.0)
SetNonSelectedColor(0.85, 0.8, 0.7, 1.0)
SetPageTitle("Mossgrove Games", 300, 290)
AddButton("a tale told in three songs", 240, 335, "MAIN")
SetMenuEffect("Text_AutoFade")
