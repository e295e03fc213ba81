#pragma once
// Local calendar date-times, the parser of the readers' date texts and the date-time texts of the
// status log: one include for code that uses all three.

#include "platform/calendar.h"
#include "platform/date_parse.h"
#include "platform/format.h"
