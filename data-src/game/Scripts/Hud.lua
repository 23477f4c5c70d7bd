-- The heads-up display: the score plate (six digit places, streak sockets and the
-- multiplier medallion), the morale gauge with its needle, and the party picture.
SetHudImage("Assets/Images/HUD/ScorePlate.tga", "SCORE_COMBO")
SetHudImage("Assets/Images/HUD/MoraleGauge.tga", "MORALE")
SetHudImage("Assets/Images/HUD/MoraleNeedle.tga", "MORALE_NEEDLE")
SetHudImage("Assets/Images/HUD/Party.tga", "PARTY")
-- The score plate's digit places are laid out for this face and height, which is also the
-- font the level loader leaves in force during play.
SetFontSize("Tahoma", 14)
SetHudFontColor(0, 0, 0, 1)
