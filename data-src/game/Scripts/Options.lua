-- Page 4: options. Confirming a setting lets the strum bar change it (the bar beside it is
-- outlined meanwhile); confirming it again gives the strum bar back to the buttons. The two
-- calibrations measure how late the player hears the music and sees the picture; Controls
-- sets up a guitar, a joystick or the keyboard; Subtitles shows the narration's words in the
-- cutscenes or not.
SetBackground("Assets/Images/Menu/Backgrounds/Options.bmp")
SetFontSize("Harrington", 26)
SetTitleColor(0.3, 0.15, 0.05, 1.0)
SetSelectedColor(0.7, 0.1, 0.05, 1.0)
SetNonSelectedColor(0.25, 0.17, 0.1, 1.0)
SetPageTitle("Options", 350, 140)
AddButton("Effects Volume", 122, 206, "SOUND")
AddButton("Music Volume", 122, 252, "MUSIC")
AddButton("Brightness", 122, 298, "VIDEO")
AddButton("Subtitles", 122, 344, "SUBTITLES")
AddButton("Calibrate Audio", 122, 389, "CALIBRATEAUDIO")
AddButton("Calibrate Video", 122, 434, "CALIBRATEVIDEO")
AddButton("Controls", 122, 478, "CONTROLS")
AddButton("Back", 122, 522, "MAIN")
SetMenuEffect(1, "FadeIn")
