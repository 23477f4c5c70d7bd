# The finale: the Great Song comes home.
script Scripts/Finale.txt
sound  Assets/Sounds/SoundFX/BardwynFinale.wav
play   PlayFinale
end    EndFinal
start  zoom 0.3 x 0 y 0

scene Finale_Burst
camera zoom 0.9 x 0 y 0.25
say With one last mighty chord, the Dragon hiccupped,
say and the Great Song burst free in a shower of golden notes.

scene Finale_Dawn
camera zoom 0.5 x 0.15 y 0.1
say Music poured back into Bardwyn. The kettles hummed, the cows sang,
say and even the Drunkard danced a jig, very badly.
say Wedge and Mervin were heroes, of course.
say But everyone knew who had really saved the day.
say It was the bard.

scene Finale_End
camera zoom 0.7 x 0 y 0
say The end.
