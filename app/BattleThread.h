#pragma once
// The battle thread: while a song is played it steps the battle scene's fighters 120 times a
// second and sleeps between steps. Start, stop and the thread state belong to the main
// thread; at most one battle thread exists at a time.

class CBattle;

// Starts a battle thread stepping battle. A battle thread that still runs is stopped first.
void StartBattleThread(CBattle& battle);
// Asks the battle thread to finish and waits for it; only sets the stop flag when none runs,
// so stopping twice is harmless. May be called with the battle lock held: the battle thread
// never takes it.
void StopBattleThread();
// True while a battle thread exists (started and not yet stopped).
bool IsBattleThreadRunning();

// The battle thread's procedure: steps battle by the seconds measured between steps, at a
// fixed rate, until the stop flag is set. Each thread measures from its own start.
void BattleThreadProc(CBattle* battle);
