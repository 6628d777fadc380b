// The sound of a five in a row.
#pragma once

// The platform beep, 1000 Hz for 250 ms.
void sound_five_beep();
