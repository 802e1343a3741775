// The power supply calculation (written next).
#pragma once
