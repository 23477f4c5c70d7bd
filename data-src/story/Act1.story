# Act one: the quest begins in the tavern, where the Drunkard bars the door.
#   script / sound   the cutscene script and the narration it plays (paths in the data folder)
#   play / end       the narration command and the closing command of the script
#   start            the camera at the first picture: zoom towards the picture, eye offset x, y
#   scene ID         a picture (Assets/Images/Cutscenes/ID.tga); its camera line gives where the
#                    camera has drifted to when the scene ends; its say lines are its narration
script Scripts/Act1.txt
sound  Assets/Sounds/SoundFX/BardwynAct1.wav
play   PlayAct1
end    End
start  zoom 0.3 x 0 y 0

scene Act1_Title
camera zoom 0.55 x 0 y 0.05
say Act One. The Leaky Tankard.
say Long ago, in the land of Bardwyn, every song was a little bit of magic.
say Kettles hummed, cows sang in harmony, and the mill wheel kept perfect time.

scene Act1_Silence
camera zoom 0.9 x -0.3 y 0.15
say Then, one grey morning, the Dragon of Ember Peak swallowed the Great Song whole,
say and the land fell silent.

scene Act1_Heroes
camera zoom 0.6 x 0.2 y 0
say In the Leaky Tankard, the last tavern with a tune left in it, two heroes made a plan.
say Wedge, a warrior with a big sword and a bigger heart.
say And Mervin, a wizard whose spells only work to a good beat.
say What they needed was a bard. What they found, was you.

scene Act1_Drunkard
camera zoom 1.1 x 0 y 0.2
say But the door was blocked by the Drunkard, a mountain of a man with a tankard in each fist.
say Nobody leaves, he bellowed, till somebody plays me a jig!
say Pick up your strings, bard. Play well, and your friends will fight like lions.
