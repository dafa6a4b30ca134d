#pragma once
// The two built-in colour schemes: the colour table, the menu colours and
// the help colours, as TextScreen attribute bytes.
#include "ui/ui.h"

namespace ui {

// Fills all three tables from the colour scheme (`colour`) or the mono one.
void FillColours(Colours& colours, bool colour);

}  // namespace ui
