#pragma once
// The menu page number shared by the menu system and the game object.

inline constexpr int kPageQuit = -1;
inline constexpr int kNoPendingPage = 17;

// Current menu page; -1 means quit.
extern int g_currentPage;
// Page the menu goes to once the current one has faded out; 17 means none.
extern int g_pendingPage;
