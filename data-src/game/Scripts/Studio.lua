-- Page 0: the studio's splash (its name and emblem are in the picture). It fades in, rests
-- and leaves by itself to the company page.
SetBackground("Assets/Images/Menu/Backgrounds/Studio.bmp")
SetFontSize("Harrington", 26)
SetTitleColor(0.95, 0.85, 0.6, 1.0)
SetSelectedColor(0.95, 0.85, 0.6, 1.0)
SetNonSelectedColor(0.95, 0.85, 0.6, 1.0)
SetPageTitle("presents", 352, 540)
AddButton("", 0, 0, "GAMECOMPANY")
SetMenuEffect("Text_AutoFade")
