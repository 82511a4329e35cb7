#pragma once

// Registers every service dialog built so far with ServiceDialogs.
void RegisterServiceDialogs();
