# Act two: into the Elderwood, where the Phantom haunts the path.
script Scripts/Act2.txt
sound  Assets/Sounds/SoundFX/BardwynAct2.wav
play   PlayAct2
end    End
start  zoom 0.3 x 0 y 0

scene Act2_Title
camera zoom 0.55 x 0 y 0.05
say Act Two. The Elderwood.

scene Act2_Road
camera zoom 0.95 x 0.3 y -0.1
say The Drunkard fell asleep in the middle of a hiccup, and the party slipped out into the night.
say The road led into the Elderwood, where the old trees once sang lullabies to the moon.
say Now, they only whispered.

scene Act2_Phantom
camera zoom 1.3 x -0.1 y 0.2
say Between the branches drifted the Phantom, a lonely ghost who had forgotten his own song.
say He steals the courage of travellers, one shiver at a time.
say Mervin says that ghosts cannot stand a steady rhythm.
say So keep the beat, bard, and whatever you do, do not look back.
