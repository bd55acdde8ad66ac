#include "displays/ui/graphgenerator_configuration_frame.h"

void ShowGraphConfiguration(CGraphGeneratorDisplay&) {}
