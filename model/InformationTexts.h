/*
 * Holds the fixed wording of the six building kinds as compile-time character arrays, one group
 * for each kind. A piece ending in a colon and a space is a label that a computed figure follows
 * directly, so its trailing space matters. The formula lines are only text: no figure is computed
 * from them, so a changed rule needs its wording changed here as well. The pieces contain no line
 * breaks; the code that joins them adds those.
 */
#pragma once

// The pieces the buildings' information texts are assembled from. A name with
// two numbers L_P is piece P of line L of the long text, counting the lines
// after the header from 1.

inline constexpr char APARTMENT_HEADER[] = "Apartment";
inline constexpr char APARTMENT_1_1[] = "Population: ";
inline constexpr char APARTMENT_2_1[] = "Max Population: ";
// An apartment with one home beside it reads as 250 * (1 + 1) = 500.
inline constexpr char APARTMENT_3_1[] = "250 * (1 + Neighboring Residential Buildings)";
inline constexpr char APARTMENT_4_1[] = "Contribution to Population Growth Rate: ";
inline constexpr char APARTMENT_5_1[] = "-population";
inline constexpr char APARTMENT_6_1[] = "Population Growth: ";
// Opens a bracket that APARTMENT_6_3 closes, with a figure going in between.
inline constexpr char APARTMENT_6_2[] = " (Limited by Quota: ";
inline constexpr char APARTMENT_6_3[] = ")";
inline constexpr char APARTMENT_7_1[] =
    "(Population Growth Rate of the City * (Neighboring Health Buildings - Neighboring Gold Mines)) / 10";

inline constexpr char HOUSE_HEADER[] = "House";
inline constexpr char HOUSE_1_1[] = "Population: ";
inline constexpr char HOUSE_2_1[] = "Max Population: ";
inline constexpr char HOUSE_3_1[] = "50 * (1 + Neighboring Residential Buildings)";
inline constexpr char HOUSE_4_1[] = "Contribution to Population Growth Rate: ";
inline constexpr char HOUSE_5_1[] = "-population";
inline constexpr char HOUSE_6_1[] = "Population Growth: ";
inline constexpr char HOUSE_6_2[] = " (Limited by Quota: ";
inline constexpr char HOUSE_6_3[] = ")";
inline constexpr char HOUSE_7_1[] =
    "(Population Growth Rate of the City * (Neighboring Health Buildings - Neighboring Gold Mines)) / 10";

inline constexpr char CLINIC_HEADER[] = "Clinic";
inline constexpr char CLINIC_1_1[] = "Contribution to Population Growth Rate: ";
// Divides evenly for zero to four health neighbours: 60, 30, 20, 15 and 12.
inline constexpr char CLINIC_2_1[] = "60 / (1 + Neighboring Health Buildings)";

inline constexpr char HOSPITAL_HEADER[] = "Hospital";
inline constexpr char HOSPITAL_1_1[] = "Contribution to Population Growth Rate: ";
inline constexpr char HOSPITAL_2_1[] = "360 / (1 + Neighboring Health Buildings)";

inline constexpr char GOLD_HEADER[] = "Gold Mine";
inline constexpr char GOLD_1_1[] = "Revenue: ";
inline constexpr char GOLD_2_1[] = "2 * (Total Population + Neighboring Population)";

inline constexpr char SILVER_HEADER[] = "Silver Mine";
inline constexpr char SILVER_1_1[] = "Revenue: ";
inline constexpr char SILVER_2_1[] = "1 * (Total Population + Neighboring Population)";
