-- Page 3: the main menu, under the game's name in the picture. Its buttons slide in from the
-- right; the reminder text of the selected button is shown beneath them.
SetBackground("Assets/Images/Menu/Backgrounds/Main.bmp")
SetFontSize("Harrington", 26)
SetSelectedColor(1.0, 0.8, 0.2, 1.0)
SetNonSelectedColor(0.85, 0.8, 0.7, 1.0)
AddButton("New Quest", 100, 200, "NEWQUEST")
AddButton("Continue Quest", 100, 245, "LOADQUEST")
AddButton("Free Play", 100, 290, "FREEPLAY")
AddButton("Options", 100, 335, "OPTIONS")
AddButton("Credits", 100, 380, "CREDITS")
AddButton("Exit", 100, 425, "EXIT")
SetMenuEffect(1, 300, 0, "TextSlide")
