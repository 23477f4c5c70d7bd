-- Page 4: options. Confirming a setting lets the strum bar change it (the bar beside it is
-- outlined meanwhile); confirming it again gives the strum bar back to the buttons. The two
-- calibrations measure how late the player hears the music and sees the picture; Controls
-- sets up a guitar, a joystick or the keyboard.
SetBackground("Assets/Images/Menu/Backgrounds/Options.bmp")
SetFontSize("Harrington", 26)
SetTitleColor(0.3, 0.15, 0.05, 1.0)
SetSelectedColor(0.7, 0.1, 0.05, 1.0)
SetNonSelectedColor(0.25, 0.17, 0.1, 1.0)
SetPageTitle("Options", 350, 140)
AddButton("Effects Volume", 122, 218, "SOUND")
AddButton("Music Volume", 122, 288, "MUSIC")
AddButton("Brightness", 122, 348, "VIDEO")
AddButton("Calibrate Audio", 122, 396, "CALIBRATEAUDIO")
AddButton("Calibrate Video", 122, 438, "CALIBRATEVIDEO")
AddButton("Controls", 122, 480, "CONTROLS")
AddButton("Back", 122, 522, "MAIN")
SetMenuEffect(1, "FadeIn")
