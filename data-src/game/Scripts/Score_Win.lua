-- Page 13: the victory score, the initials entry of a new high score and the song's table
-- (the word of victory is in the picture); the buttons below the table show once the
-- initials are entered.
SetBackground("Assets/Images/Menu/Backgrounds/Victory.bmp")
SetFontSize("Harrington", 26)
SetSelectedColor(0.55, 0.08, 0.04, 1.0)
SetNonSelectedColor(0.25, 0.17, 0.1, 1.0)
AddButton("World Map", 352, 455, "WORLDMAP")
AddButton("Retry", 377, 485, "RETRY")
AddButton("Main Menu", 350, 515, "MAIN")
SetMenuEffect(1, "FadeIn")
