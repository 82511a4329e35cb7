#pragma once
// How an analysis window imports a signal for its stored test: the import
// dialog, given the test's length in seconds and the test's table and Created
// (the key the signal is stored under). True when a signal was stored.
#include <string>

class QWidget;

bool RunAddSignalDialog(QWidget* owner, int testSeconds, const std::string& tableName, double testCreated);
