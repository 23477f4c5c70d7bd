-- Page 0: the studio's splash. It fades in, rests and leaves by itself to the company page.
SetBackground("Assets/Images/Menu/Backgrounds/Studio.bmp")
SetFontSize("Harrington", 26)
SetTitleColor(1.0, 0.92, 0.7, 1.0)
SetSelectedColor(0.85, 0.8, 0.7, 1.0)
SetNonSelectedColor(0.85, 0.8, 0.7, 1.0)
SetPageTitle("Lanternfox Studio", 290, 290)
AddButton("presents", 350, 335, "GAMECOMPANY")
SetMenuEffect("Text_AutoFade")
