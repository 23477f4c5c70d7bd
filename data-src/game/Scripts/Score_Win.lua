-- Page 13: the victory score, the initials entry of a new high score and the song's table.
-- The buttons are not drawn; the first one's place is where the score is printed.
SetBackground("Assets/Images/Menu/Backgrounds/Victory.bmp")
SetFontSize("Harrington", 26)
SetTitleColor(0.25, 0.12, 0.05, 1.0)
SetSelectedColor(0.55, 0.08, 0.04, 1.0)
SetNonSelectedColor(0.2, 0.15, 0.1, 1.0)
SetPageTitle("Victory!", 350, 90)
AddButton("World Map", 370, 200, "WORLDMAP")
AddButton("Retry", 370, 480, "RETRY")
AddButton("Main Menu", 370, 520, "MAIN")
SetMenuEffect(1, "FadeIn")
