// A window framework header.
#pragma once
