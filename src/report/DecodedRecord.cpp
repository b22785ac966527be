/*
 * Computes the load of performance records and the event number of event records.
 */
#include "report/DecodedRecord.h"

#include "report/CMXReportField.h"

namespace lumo {

double PerformanceLoad(uint32_t period, uint32_t idleCount, uint32_t scale)
{
    if (period == 0)
        return 0.0;
    // With scale 100 and period 1000, x ≈ 9995, so idle 5000 gives about 49.97 %, which
    // RoundedLoad makes 504 / 10 = 50.
    double x = double(scale) * 1000000.0 / (double(period) * 10.0 + 5.0);
    if (double(idleCount) > x)
        return 0.0;
    double load = (x - double(idleCount)) * 100.0 / x;
    return load > 100.0 ? 100.0 : load;
}

int RoundedLoad(double load)
{
    return static_cast<int>(load * 10.0 + 5.0) / 10;
}

int64_t EventNumberOf(const CMXReportField& field, const MXRecord& record)
{
    uint32_t number = field.DataWord(record);
    if (field.FormatType() == 3 && number == 0xFFF)
        return -1;
    return number;
}

}  // namespace lumo
