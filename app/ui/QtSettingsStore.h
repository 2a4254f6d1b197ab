#pragma once

// The Qt form of the settings seam lives beside the locale's, shared by the windows and the command line.
#include "core/ui/QtSettingsStore.h"
