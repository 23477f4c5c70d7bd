-- Page 7: the difficulty of the quest or of free play. The three choices stand on the three
-- banners, behind which the glow of the selected one is drawn; Back returns to the main menu.
SetBackground("Assets/Images/Menu/Backgrounds/Difficulty.bmp")
SetFontSize("Harrington", 26)
SetTitleColor(1.0, 0.85, 0.35, 1.0)
SetSelectedColor(1.0, 0.95, 0.65, 1.0)
SetNonSelectedColor(0.75, 0.7, 0.6, 1.0)
SetPageTitle("Choose your difficulty", 255, 40)
AddButton("Easy", 105, 338, "EASY")
AddButton("Medium", 360, 338, "MEDIUM")
AddButton("Hard", 640, 338, "HARD")
SetMenuEffect(1, "FadeIn")
