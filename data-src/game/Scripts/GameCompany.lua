-- Page 1: the company's splash (its name and crest are in the picture). It fades in, rests
-- and leaves by itself to the main menu.
SetBackground("Assets/Images/Menu/Backgrounds/Company.bmp")
SetFontSize("Harrington", 26)
SetTitleColor(0.95, 0.85, 0.6, 1.0)
SetSelectedColor(0.95, 0.85, 0.6, 1.0)
SetNonSelectedColor(0.95, 0.85, 0.6, 1.0)
SetPageTitle("a tale told in three songs", 255, 540)
AddButton("", 0, 0, "MAIN")
SetMenuEffect("Text_AutoFade")
