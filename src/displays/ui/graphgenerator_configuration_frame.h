#pragma once

class CGraphGeneratorDisplay;

// Shows the graph's configuration dialog ("Graph Generator Configuration") and returns when it closes.
void ShowGraphConfiguration(CGraphGeneratorDisplay& display);
