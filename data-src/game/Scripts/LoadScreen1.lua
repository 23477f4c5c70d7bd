-- Page 8: shown while a level loads, with a tip for the song; once the level is ready its
-- button starts play.
SetBackground("Assets/Images/Menu/Backgrounds/Loading.bmp")
SetFontSize("Harrington", 26)
SetTitleColor(0.25, 0.12, 0.05, 1.0)
SetSelectedColor(0.6, 0.1, 0.05, 1.0)
SetNonSelectedColor(0.2, 0.15, 0.1, 1.0)
SetPageTitle("A word before you play", 250, 160)
AddButton("Ready? Then play!", 300, 470, "GAME")
SetMenuEffect(1, "FadeIn")
