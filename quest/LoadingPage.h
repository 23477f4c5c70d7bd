#pragma once
// Hands the screen to the menu's loading page (page 8) with one of its three instruction
// texts chosen at random; the page fades in and then asks the game to load the level.
// Used by the world map and by the end of an act.
void OpenLoadingPage();
// The loading page's own font, whichever screen came before it (the free-play list, an act
// and the quest map each leave another) and after the level has loaded behind it.
void UseLoadingPageFont();
