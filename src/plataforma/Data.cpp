/*
 * Converts between calendar parts and Data values, which count days from kEpocaOle with the time
 * of day as the fraction. Both directions go through DiasDeCivil's day count. DateSerial,
 * TimeSerial and MontarData build values. DecomporData splits one back into parts, and the
 * Year-to-Weekday readers each call it. Values outside the allowed range throw Estouro.
 */
#include <cmath>

#include "plataforma/Erro.h"
#include "plataforma/Valor.h"

namespace plataforma {
namespace {

// Days since 1970-01-01 of a proleptic Gregorian date.
long DiasDeCivil(long y, long m, long d) {
  // The year is counted from March, so the leap day falls last; January and February belong to the
  // previous year here.
  y -= m <= 2;
  // An era is 400 Gregorian years (146097 days); the adjustment makes division round down for
  // negative years.
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilDeDias(long z, int& y, int& m, int& d) {
  z += 719468;
  // The same 400-year eras as DiasDeCivil, rounded down for days before the shifted start.
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long doe = z - era * 146097;
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  // Months were counted from March (mp 0 is March, mp 10 is January), so January and February move
  // the year forward by one.
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

const long kEpocaOle = DiasDeCivil(1899, 12, 30);

double VerificarIntervalo(double v) {
  // The negated comparisons also reject NaN, which fails every comparison.
  if (!(v > kMenorData - 1.0) || !(v < kMaiorData + 1.0)) Lancar(erro::Estouro);
  return v;
}

}  // namespace

Data DateSerial(int ano, int mes, int dia) {
  long y = ano;
  // Two-digit years follow a pivot: 0 to 29 become 2000 to 2029, and 30 to 99 become 1930 to 1999.
  if (y >= 0 && y < 30) y += 2000;
  else if (y >= 30 && y < 100) y += 1900;
  long m0 = static_cast<long>(mes) - 1;
  // Months outside 1 to 12 roll into other years: mes 13 gives m0 12, adding one year and leaving
  // January. mes 0 gives m0 -1, which steps back one year with (-12)/12 and leaves December.
  y += m0 >= 0 ? m0 / 12 : (m0 - 11) / 12;
  m0 = ((m0 % 12) + 12) % 12;
  // Days past the month's end are simply added, so DateSerial(y, 1, 32) is the first of February.
  const long dias = DiasDeCivil(y, m0 + 1, 1) + (static_cast<long>(dia) - 1) - kEpocaOle;
  return Data{VerificarIntervalo(static_cast<double>(dias))};
}

Data TimeSerial(int hora, int minuto, int segundo) {
  const double total = static_cast<double>(hora) * 3600.0 + minuto * 60.0 + segundo;
  // Hours past 24 roll into whole days: 25:00 gives 90000/86400, about 1.0417.
  return Data{VerificarIntervalo(total / 86400.0)};
}

Data MontarData(const PartesData& p) {
  const double dias = DateSerial(p.ano, p.mes, p.dia).valor;
  const double hora = (p.hora * 3600.0 + p.minuto * 60.0 + p.segundo) / 86400.0;
  // A negative date carries its time as a fraction away from zero: day -1 at noon is -1.5, which
  // DecomporData reads back through the absolute fraction.
  return Data{dias < 0 ? dias - hora : dias + hora};
}

PartesData DecomporData(Data d) {
  const double v = VerificarIntervalo(d.valor);
  long dias = static_cast<long>(std::trunc(v));
  long segundos = std::lround(std::fabs(v - static_cast<double>(dias)) * 86400.0);
  // Rounding to the nearest second can reach a whole day; that carries into the following day
  // instead of showing hour 24.
  if (segundos >= 86400) {
    segundos -= 86400;
    dias += 1;
  }
  PartesData p;
  CivilDeDias(dias + kEpocaOle, p.ano, p.mes, p.dia);
  p.hora = static_cast<int>(segundos / 3600);
  p.minuto = static_cast<int>((segundos / 60) % 60);
  p.segundo = static_cast<int>(segundos % 60);
  return p;
}

int Year(Data d) { return DecomporData(d).ano; }
int Month(Data d) { return DecomporData(d).mes; }
int Day(Data d) { return DecomporData(d).dia; }
int Hour(Data d) { return DecomporData(d).hora; }
int Minute(Data d) { return DecomporData(d).minuto; }
int Second(Data d) { return DecomporData(d).segundo; }

int Weekday(Data d) {
  const PartesData p = DecomporData(d);
  const long dias = DiasDeCivil(p.ano, p.mes, p.dia) - kEpocaOle;
  // Day 0 gives 7, day 1 gives 1 and day -1 gives 6; the +7 keeps a negative remainder from going
  // below zero.
  return static_cast<int>(((dias % 7) + 7 + 6) % 7) + 1;
}

}  // namespace plataforma
