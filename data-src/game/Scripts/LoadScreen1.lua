-- Page 8: shown while a level loads, with a tip for the song; once the level is ready its
-- button starts play. It prints in its own font (the display face at 16 pixels), whichever
-- screen came before.
SetBackground("Assets/Images/Menu/Backgrounds/Loading.bmp")
SetFontSize("Harrington", 26)
SetTitleColor(0.3, 0.15, 0.05, 1.0)
SetSelectedColor(0.6, 0.1, 0.05, 1.0)
SetNonSelectedColor(0.25, 0.17, 0.1, 1.0)
SetPageTitle("A word before you play", 311, 205)
AddButton("Ready? Then play!", 334, 430, "GAME")
SetMenuEffect(1, "FadeIn")
