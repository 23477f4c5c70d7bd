#pragma once
// The seventeen portraits of the credits, in the order they fill the portrait slots 0..16.
// The credits show the odd slots first (1, 3, .. 15) and then the even ones (0, 2, .. 16),
// so the cast comes first and the crew follows. The asset generator paints these files.
inline constexpr int kCreditPortraitCount = 17;

inline constexpr const char* kCreditPortraitPaths[kCreditPortraitCount] = {
    "Assets/Images/Credits/Art_Palette.bmp",       // slot 0
    "Assets/Images/Credits/Cast_Wedge.bmp",        // slot 1, shown first
    "Assets/Images/Credits/Art_Pencil.bmp",        // slot 2
    "Assets/Images/Credits/Cast_Mervin.bmp",       // slot 3
    "Assets/Images/Credits/Music_Wave.bmp",        // slot 4
    "Assets/Images/Credits/Cast_Drunkard.bmp",     // slot 5
    "Assets/Images/Credits/Music_Drum.bmp",        // slot 6
    "Assets/Images/Credits/Cast_Phantom.bmp",      // slot 7
    "Assets/Images/Credits/Story_Quill.bmp",       // slot 8
    "Assets/Images/Credits/Cast_Dragon.bmp",       // slot 9
    "Assets/Images/Credits/Story_Book.bmp",        // slot 10
    "Assets/Images/Credits/Cast_Bard.bmp",         // slot 11
    "Assets/Images/Credits/Story_Voice.bmp",       // slot 12
    "Assets/Images/Credits/Engineering_Cog.bmp",   // slot 13
    "Assets/Images/Credits/Testing_Glass.bmp",     // slot 14
    "Assets/Images/Credits/Engineering_Anvil.bmp", // slot 15, the last of the first round
    "Assets/Images/Credits/Thanks_Heart.bmp",      // slot 16
};

// The wall the portraits hang on: the right half of the screen, from x = 352 of the 800 by 600
// layout to its right edge and its whole height, with the frame around the portraits' place
// painted on it. The asset generator paints it to these places.
inline constexpr const char* kCreditWallPath = "Assets/Images/Credits/Wall.bmp";
inline constexpr int kCreditWallLeft = 352;
inline constexpr int kCreditPortraitLeft = 380, kCreditPortraitTop = 150;
inline constexpr int kCreditPortraitRight = 780, kCreditPortraitBottom = 450;
