#pragma once
// The finale's last picture is the closing card: it carries "The End" and a word of thanks,
// and leaves a line free for the quest's score, which the cutscene prints there once the
// narration is over. The free line's baseline, as a share of the picture's height from its
// top: the asset generator paints around it, the cutscene finds it wherever the camera left
// the picture.
inline constexpr float kClosingCardScoreBaseline = 490.0f / 768.0f;
