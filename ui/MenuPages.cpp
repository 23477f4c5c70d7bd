/*
 * Defines the shared page numbers, starting on page 3 with none pending.
 */
#include "ui/MenuPages.h"

int g_currentPage = 3;
int g_pendingPage = kNoPendingPage;
