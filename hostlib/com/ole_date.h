// OLE automation dates (VT_DATE): days since 1899-12-30 00:00 UTC, whose fraction is the time of
// day. Before that day the whole part counts backwards while the fraction still counts forwards
// (-1.25 is 1899-12-29 06:00), so the two are not one linear scale there.
#pragma once

namespace lumox {

// The OLE date of a time value (milliseconds since 1970-01-01 00:00 UTC).
double OleDateFromTimeValue(double timeValue);
// The time value of an OLE date.
double TimeValueFromOleDate(double date);

} // namespace lumox
