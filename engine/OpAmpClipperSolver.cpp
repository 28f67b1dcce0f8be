#include "engine/OpAmpClipperSolver.h"

namespace pellax
{

void OpAmpClipperSolver::prepare (double oversampledRate)
{
    const double T = 1.0 / oversampledRate;
    const double r = (T * 4522.636784107866) * 0.5; // op-amp pole in rad/s, bilinear

    // Trapezoidal companions 2C/T of 100 pF, 220 nF and 2.2 nF; 220 nF sits in series with 1 kOhm.
    cap1Conductance = 2e-10 / T;
    cap2Conductance = 4.4e-07 / T;
    cap3Conductance = 4.4e-09 / T;
    cap2SeriesConductance = 1.0 / (1.0 / cap2Conductance + 1000.0);
    opAmpInputGain = (r / (r + 1.0)) * 504.2;
    cap3Resistance = 1.0 / cap3Conductance;
    cap2SeriesResistance = 1.0 / cap2SeriesConductance;
    cap2HistoryScale = cap2SeriesConductance / cap2Conductance;
    diodeTLimit = std::asinh (2e8); // diode current of +-1 A at the bracket ends
    opAmpPoleCoefficient = (1.0 - r) / (r + 1.0);

    cap2Voltage = 0.0;
    cap2Current = 0.0;
    cap1Voltage = 0.0;
    cap1Current = 0.0;
    cap3Voltage = 0.0;
    cap3Current = 0.0;
    lastDiodeT = 0.0;
    opAmpState = 0.0;
}

} // namespace pellax
