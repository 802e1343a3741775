// The voltage regulator calculation (written next).
#pragma once
