-- Page 14: after a defeat (the word of defeat is in the picture); the song's figures are
-- drawn below the buttons.
SetBackground("Assets/Images/Menu/Backgrounds/Defeat.bmp")
SetFontSize("Harrington", 26)
SetTitleColor(0.5, 0.1, 0.05, 1.0)
SetSelectedColor(0.7, 0.1, 0.05, 1.0)
SetNonSelectedColor(0.25, 0.17, 0.1, 1.0)
SetPageTitle("The party has fallen", 305, 165)
AddButton("Try Again", 356, 215, "RETRY")
AddButton("World Map", 349, 250, "WORLDMAP")
AddButton("Main Menu", 350, 285, "MAIN")
SetMenuEffect(1, "FadeIn")
