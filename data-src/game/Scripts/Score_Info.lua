-- Page 12: the score breakdown after a won song. Confirm moves on to the victory page.
SetBackground("Assets/Images/Menu/Backgrounds/ScoreInfo.bmp")
SetFontSize("Harrington", 26)
SetTitleColor(0.25, 0.12, 0.05, 1.0)
SetSelectedColor(0.6, 0.1, 0.05, 1.0)
SetNonSelectedColor(0.2, 0.15, 0.1, 1.0)
SetPageTitle("The song is won!", 318, 100)
AddButton("Continue", 360, 500, "NULL")
SetMenuEffect(1, "FadeIn")
