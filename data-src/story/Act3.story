# Act three: the climb to the Dragon's throne inside Ember Peak.
script Scripts/Act3.txt
sound  Assets/Sounds/SoundFX/BardwynAct3.wav
play   PlayAct3
end    End
start  zoom 0.3 x 0 y 0

scene Act3_Title
camera zoom 0.55 x 0 y 0.05
say Act Three. Ember Peak.

scene Act3_Peak
camera zoom 0.9 x 0 y 0.25
say Beyond the forest, Ember Peak smoked and grumbled, like a kettle about to boil.
say Wedge tightened his boots. Mervin tightened his hat.

scene Act3_Dragon
camera zoom 1.4 x 0 y -0.15
say Deep inside, on a throne of cooling lava, the Dragon lay curled around the Great Song,
say which glowed like a lantern in its belly.
say It opened one enormous eye.
say Play the loudest song of your life, bard. All of Bardwyn is listening.
