// One small function per language. Each spells 0..999 and builds thousands on top, because every number the
// game asks stays far below a million even after a long run has raised the difficulty.
#include "presentation/number_words.h"

#include <array>

namespace {

using Language = XMLParser::Language;
using Words20 = std::array<const char*, 20>;
using Words10 = std::array<const char*, 10>;

// "a b" with a space, skipping empty parts.
std::string Join(const std::string& a, const std::string& b, const char* between = " ") {
  // Callers pass "" for a group that is not there, and no stray separator appears. Two empty parts
  // give "".
  if (a.empty()) return b;
  if (b.empty()) return a;
  return a + between + b;
}

// --- English: "one hundred twenty-three", "two thousand five" ---
std::string EnglishBelow1000(int n) {
  // Numbers up to nineteen are looked up whole, because their words do not follow from their
  // digits.
  static const Words20 small{"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten",
                             "eleven", "twelve", "thirteen", "fourteen", "fifteen", "sixteen", "seventeen", "eighteen",
                             "nineteen"};
  // The first two entries stay empty: a rest below 20 is read from `small`, so this table is
  // entered at index 2 or higher.
  static const Words10 tens{"", "", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"};
  // n must be below 1000, or n / 100 would run past the digits and name a wrong count of hundreds.
  std::string hundreds = n >= 100 ? std::string(small[n / 100]) + " hundred" : "";
  int rest = n % 100;
  std::string below100;
  if (rest >= 20) {
    below100 = tens[rest / 10];
    if (rest % 10) below100 += std::string("-") + small[rest % 10];
  } else if (rest > 0 || n == 0) {
    below100 = small[rest];
  }
  return Join(hundreds, below100);
}

std::string English(int n) {
  if (n < 1000) return EnglishBelow1000(n);
  // The zero check is needed because EnglishBelow1000(0) is "zero": 2000 must give "two thousand",
  // not "two thousand zero". For 123005 the two calls get 123 and 5.
  return Join(EnglishBelow1000(n / 1000) + " thousand", n % 1000 ? EnglishBelow1000(n % 1000) : "");
}

// --- German: one word, units before tens ("sechsundfünfzig"), "eins" alone but "ein" in compounds ---
std::string GermanBelow1000(int n, bool alone) {
  // `small` holds the compound form "ein", so 21 becomes "einundzwanzig" without a special case.
  // `alone` is true when no further word part follows this group, and only then does a final one
  // become "eins".
  static const Words20 small{"null", "ein", "zwei", "drei", "vier", "fünf", "sechs", "sieben", "acht", "neun", "zehn",
                             "elf", "zwölf", "dreizehn", "vierzehn", "fünfzehn", "sechzehn", "siebzehn", "achtzehn",
                             "neunzehn"};
  static const Words10 tens{"", "", "zwanzig", "dreißig", "vierzig", "fünfzig", "sechzig", "siebzig", "achtzig",
                            "neunzig"};
  // A single hundred is plain "hundert", without "ein"; 200 is "zweihundert".
  std::string words = n >= 100 ? (n / 100 == 1 ? std::string("") : small[n / 100]) + std::string("hundert") : "";
  int rest = n % 100;
  if (rest >= 20) {
    // The unit goes before the ten: 56 gives "sechs" + "und" + "fünfzig". A round ten skips the
    // unit and the "und".
    if (rest % 10) words += std::string(small[rest % 10]) + "und";
    words += tens[rest / 10];
  } else if (rest == 1) {
    // 101 ends in "eins" when it closes the number ("hunderteins"), but 101000 needs
    // "hunderteintausend". Only a rest of exactly 1 is affected, as 11 has its own word.
    words += alone ? "eins" : "ein";
  } else if (rest > 0 || n == 0) {
    words += small[rest];
  }
  return words;
}

std::string German(int n) {
  if (n < 1000) return GermanBelow1000(n, true);
  // The thousands pass alone = false because "tausend" follows. 1000 itself gets no count in
  // front, so 1001 is "tausendeins".
  std::string thousands = n / 1000 == 1 ? "" : GermanBelow1000(n / 1000, false);
  return thousands + "tausend" + (n % 1000 ? GermanBelow1000(n % 1000, true) : "");
}

// --- Japanese, in hiragana: counted in units of 10000 (まん), with the sound changes of 300, 600, 800, 3000, 8000 ---
std::string JapaneseBelow10000(int n) {
  // The empty entry at index 0 makes a zero digit vanish in each of the three tables. Whole
  // hundreds and thousands are stored, since their sound changes cannot be built by joining a
  // digit and a unit.
  static const Words10 digits{"", "いち", "に", "さん", "よん", "ご", "ろく", "なな", "はち", "きゅう"};
  static const Words10 hundreds{"", "ひゃく", "にひゃく", "さんびゃく", "よんひゃく", "ごひゃく", "ろっぴゃく",
                                "ななひゃく", "はっぴゃく", "きゅうひゃく"};
  static const Words10 thousands{"", "せん", "にせん", "さんぜん", "よんせん", "ごせん", "ろくせん", "ななせん",
                                 "はっせん", "きゅうせん"};
  // n must be below 10000 to stay inside `thousands`. For 3600 this picks "さんぜん" and "ろっぴゃく".
  std::string words = std::string(thousands[n / 1000]) + hundreds[n / 100 % 10];
  int tens = n / 10 % 10;
  // One ten is just "じゅう", while 56 gives "ご" + "じゅう" and then "ろく".
  if (tens) words += std::string(tens == 1 ? "" : digits[tens]) + "じゅう";
  return words + digits[n % 10];
}

std::string Japanese(int n) {
  // Zero needs its own answer, because JapaneseBelow10000(0) is empty.
  if (n == 0) return "ぜろ";
  // Unlike ten, hundred and thousand, まん keeps its "いち": 10000 is "いちまん". The empty result for a
  // zero remainder means nothing is added after it.
  std::string words = n >= 10000 ? JapaneseBelow10000(n / 10000) + "まん" : "";
  return words + JapaneseBelow10000(n % 10000);
}

// --- Turkish: separate words, "yüz" and "bin" without "bir" ("bin iki yüz elli altı") ---
std::string TurkishBelow1000(int n) {
  static const Words10 digits{"", "bir", "iki", "üç", "dört", "beş", "altı", "yedi", "sekiz", "dokuz"};
  static const Words10 tens{"", "on", "yirmi", "otuz", "kırk", "elli", "altmış", "yetmiş", "seksen", "doksan"};
  // Join drops the empty count, so 100 is "yüz" and 200 is "iki yüz".
  std::string hundreds = n >= 100 ? Join(n / 100 == 1 ? "" : digits[n / 100], "yüz") : "";
  // Turkish has no irregular words from 11 to 19, so tens and units are simply put side by side:
  // 11 is "on bir". Zero digits are empty and Join skips them.
  return Join(Join(hundreds, tens[n / 10 % 10]), digits[n % 10]);
}

std::string Turkish(int n) {
  // Handled first because TurkishBelow1000(0) is empty, which the lines below rely on for round
  // thousands.
  if (n == 0) return "sıfır";
  // Here too a count of one is left out: 1000 is "bin", 2000 is "iki bin".
  std::string thousands = n >= 1000 ? Join(n / 1000 == 1 ? "" : TurkishBelow1000(n / 1000), "bin") : "";
  return Join(thousands, TurkishBelow1000(n % 1000));
}

// --- Dutch: one word below a thousand, units before tens ("zesenvijftig", "tweeëntwintig") ---
std::string DutchBelow1000(int n) {
  static const Words20 small{"nul", "een", "twee", "drie", "vier", "vijf", "zes", "zeven", "acht", "negen", "tien",
                             "elf", "twaalf", "dertien", "veertien", "vijftien", "zestien", "zeventien", "achttien",
                             "negentien"};
  static const Words10 tens{"", "", "twintig", "dertig", "veertig", "vijftig", "zestig", "zeventig", "tachtig",
                            "negentig"};
  // One hundred is "honderd" without "een"; 200 is "tweehonderd".
  std::string words = n >= 100 ? std::string(n / 100 == 1 ? "" : small[n / 100]) + "honderd" : "";
  int rest = n % 100;
  if (rest >= 20) {
    int unit = rest % 10;
    // "twee" and "drie" end in a vowel that would run into "en": the diaeresis keeps them apart.
    if (unit) words += std::string(small[unit]) + (unit == 2 || unit == 3 ? "ën" : "en");
    // The ten comes last, after the unit and its "en". A round ten such as 50 reaches this line
    // with nothing added for the unit.
    words += tens[rest / 10];
  } else if (rest > 0 || n == 0) {
    words += small[rest];
  }
  return words;
}

std::string Dutch(int n) {
  if (n < 1000) return DutchBelow1000(n);
  // The count is written together with "duizend", and a count of one is dropped: 1000 is
  // "duizend", 2000 "tweeduizend".
  std::string thousands = (n / 1000 == 1 ? "" : DutchBelow1000(n / 1000)) + "duizend";
  // The rest is set apart by a space: 1005 is "duizend vijf".
  return Join(thousands, n % 1000 ? DutchBelow1000(n % 1000) : "");
}

// --- Spanish: "cincuenta y seis", "ciento uno", "cien"; "uno" shortens to "un" before "mil" ---
std::string SpanishBelow1000(int n, bool beforeMil) {
  static const Words20 small{"cero", "uno", "dos", "tres", "cuatro", "cinco", "seis", "siete", "ocho", "nueve", "diez",
                             "once", "doce", "trece", "catorce", "quince", "dieciséis", "diecisiete", "dieciocho",
                             "diecinueve"};
  // 20 to 29 are single words with their own accents, so they are stored whole, indexed by rest -
  // 20. That is why `tens` below starts at index 3.
  static const Words10 twenties{"veinte", "veintiuno", "veintidós", "veintitrés", "veinticuatro", "veinticinco",
                                "veintiséis", "veintisiete", "veintiocho", "veintinueve"};
  static const Words10 tens{"", "", "", "treinta", "cuarenta", "cincuenta", "sesenta", "setenta", "ochenta",
                            "noventa"};
  static const Words10 hundreds{"", "ciento", "doscientos", "trescientos", "cuatrocientos", "quinientos",
                                "seiscientos", "setecientos", "ochocientos", "novecientos"};
  // Only exactly 100 is "cien", also before "mil" ("cien mil"). From 101 on the table's "ciento"
  // applies.
  if (n == 100) return "cien";
  int rest = n % 100;
  std::string below100;
  if (rest >= 30) {
    // The "y" belongs to the unit, so 50 gives "cincuenta" alone and 56 "cincuenta y seis".
    below100 = Join(tens[rest / 10], rest % 10 ? std::string("y ") + small[rest % 10] : "");
  } else if (rest >= 20) {
    below100 = twenties[rest - 20];
  } else if (rest > 0 || n == 0) {
    below100 = small[rest];
  }
  // Picks the rests that end in "uno": 1, 21, 31 and so on to 91. 11 also ends in the digit 1 but
  // is "once", which must keep its last letter.
  if (beforeMil && rest % 10 == 1 && rest != 11) {
    below100.erase(below100.size() - 1);  // "uno" -> "un", "veintiuno" -> "veintiún" below
    // Shortened "veintiuno" also needs an accent, so the word is replaced: 21000 is "veintiún
    // mil", while 31000 needs only the cut, "treinta y un mil".
    if (rest == 21) below100 = "veintiún";
  }
  return Join(hundreds[n / 100], below100);
}

std::string Spanish(int n) {
  if (n < 1000) return SpanishBelow1000(n, false);
  // One thousand is "mil" without a count. The rest below passes beforeMil = false, so 1001 ends
  // in the full "uno".
  std::string thousands = n / 1000 == 1 ? "mil" : SpanishBelow1000(n / 1000, true) + " mil";
  return Join(thousands, n % 1000 ? SpanishBelow1000(n % 1000, false) : "");
}

// --- Portuguese (Brazil): "cinquenta e seis", "cento e um", "cem"; "mil e cem" but "mil duzentos e trinta" ---
std::string PortugueseBelow1000(int n) {
  static const Words20 small{"zero", "um", "dois", "três", "quatro", "cinco", "seis", "sete", "oito", "nove", "dez",
                             "onze", "doze", "treze", "catorze", "quinze", "dezesseis", "dezessete", "dezoito",
                             "dezenove"};
  static const Words10 tens{"", "", "vinte", "trinta", "quarenta", "cinquenta", "sessenta", "setenta", "oitenta",
                            "noventa"};
  static const Words10 hundreds{"", "cento", "duzentos", "trezentos", "quatrocentos", "quinhentos", "seiscentos",
                                "setecentos", "oitocentos", "novecentos"};
  // Exactly 100 is "cem"; with anything after it the table's "cento" is used, as in "cento e um".
  if (n == 100) return "cem";
  int rest = n % 100;
  std::string below100;
  if (rest >= 20) {
    // The " e " stands between tens and units here and between hundreds and the rest below: 156 is
    // "cento e cinquenta e seis".
    below100 = Join(tens[rest / 10], rest % 10 ? small[rest % 10] : "", " e ");
  } else if (rest > 0 || n == 0) {
    below100 = small[rest];
  }
  return Join(hundreds[n / 100], below100, " e ");
}

std::string Portuguese(int n) {
  if (n < 1000) return PortugueseBelow1000(n);
  std::string thousands = n / 1000 == 1 ? "mil" : PortugueseBelow1000(n / 1000) + " mil";
  int rest = n % 1000;
  // Returns early so that neither a joining word nor "zero" follows a round thousand.
  if (rest == 0) return thousands;
  // "e" joins the last group only when it is a single word group: below a hundred, or whole hundreds.
  bool joinWithE = rest < 100 || rest % 100 == 0;
  // 1100 has rest 100, a whole hundred, so it is "mil e cem". 1230 has rest 230, which meets
  // neither condition, so it is "mil duzentos e trinta".
  return thousands + (joinWithE ? " e " : " ") + PortugueseBelow1000(rest);
}

// --- Russian: "пятьдесят шесть"; thousand is feminine and takes its plural form ("две тысячи", "пять тысяч") ---
std::string RussianBelow1000(int n, bool feminine) {
  static const Words20 small{"ноль", "один", "два", "три", "четыре", "пять", "шесть", "семь", "восемь", "девять",
                             "десять", "одиннадцать", "двенадцать", "тринадцать", "четырнадцать", "пятнадцать",
                             "шестнадцать", "семнадцать", "восемнадцать", "девятнадцать"};
  static const Words10 tens{"", "", "двадцать", "тридцать", "сорок", "пятьдесят", "шестьдесят", "семьдесят",
                            "восемьдесят", "девяносто"};
  static const Words10 hundreds{"", "сто", "двести", "триста", "четыреста", "пятьсот", "шестьсот", "семьсот",
                                "восемьсот", "девятьсот"};
  int rest = n % 100;
  std::string below100;
  // Below 20 the whole rest is the "unit", since `small` has a word for each; from 20 on it is the
  // last digit.
  int unit = rest >= 20 ? rest % 10 : rest;
  // Left empty for 0, so that 20 and 100 do not end in "ноль". The check for n == 0 further down
  // puts the word back for zero itself.
  std::string unitWord = unit == 0 ? "" : small[unit];
  // Only one and two change with gender here. 11 and 12 are untouched because their unit is 11 or
  // 12, not 1 or 2.
  if (feminine && unit == 1) unitWord = "одна";
  if (feminine && unit == 2) unitWord = "две";
  below100 = rest >= 20 ? Join(tens[rest / 10], unitWord) : unitWord;
  if (n == 0) below100 = small[0];
  return Join(hundreds[n / 100], below100);
}

const char* RussianThousandForm(int count) {
  int lastTwo = count % 100;
  int last = count % 10;
  // Must come before the last-digit tests: 12 ends in 2 but takes "тысяч", as does 112. 22 passes
  // on and takes "тысячи".
  if (lastTwo >= 11 && lastTwo <= 14) return "тысяч";
  if (last == 1) return "тысяча";
  if (last >= 2 && last <= 4) return "тысячи";
  return "тысяч";
}

std::string Russian(int n) {
  if (n < 1000) return RussianBelow1000(n, false);
  int count = n / 1000;
  // The count is feminine to agree with the noun: 21000 is "двадцать одна тысяча", 22000 "двадцать
  // две тысячи". 1000 is the noun alone.
  std::string thousands = count == 1 ? "тысяча" : RussianBelow1000(count, true) + " " + RussianThousandForm(count);
  // The rest is not counting thousands, so it goes back to the masculine form.
  return Join(thousands, n % 1000 ? RussianBelow1000(n % 1000, false) : "");
}

// --- Korean, Sino-Korean in hangul: one word per group of 10000 ("오십육", "천이백"), no "일" before 십, 백, 천 ---
std::string KoreanBelow10000(int n) {
  static const Words10 digits{"", "일", "이", "삼", "사", "오", "육", "칠", "팔", "구"};
  // Place words from thousands down to units, in step with `divisor`, which starts at 1000. The
  // units have no place word.
  static const std::array<const char*, 4> places{"천", "백", "십", ""};
  std::string words;
  int divisor = 1000;
  for (const char* place : places) {
    int digit = n / divisor % 10;
    // A one is silent before a place word but spoken in the units, where `place` is empty: 11 is
    // "십일". A zero digit adds neither digit nor place.
    if (digit) words += std::string(digit == 1 && *place ? "" : digits[digit]) + place;
    divisor /= 10;
  }
  return words;
}

std::string Korean(int n) {
  if (n == 0) return "영";
  std::string words = n >= 10000 ? KoreanBelow10000(n / 10000) + "만" : "";
  // Only a count of exactly one loses its "일": 10000 is "만", while 110000 stays "십일만".
  if (words == "일만") words = "만";
  // The two groups are separated by a space, and a round multiple of 10000 ends without one
  // because the second part is empty.
  return Join(words, KoreanBelow10000(n % 10000));
}

// --- French: "cinquante-six", "vingt et un", "soixante-dix", "quatre-vingts"; "mille" never takes an s ---
std::string FrenchBelow100(int n, bool lastGroup) {
  static const Words20 small{"zéro", "un", "deux", "trois", "quatre", "cinq", "six", "sept", "huit", "neuf", "dix",
                             "onze", "douze", "treize", "quatorze", "quinze", "seize", "dix-sept", "dix-huit",
                             "dix-neuf"};
  // 70 shares the word for 60, and 90 the word for 80.
  static const Words10 tens{"", "", "vingt", "trente", "quarante", "cinquante", "soixante", "soixante", "quatre-vingt",
                            "quatre-vingt"};
  if (n < 20) return small[n];
  int ten = n / 10;
  // 70 to 79 and 90 to 99 count on from sixty and eighty with ten to nineteen.
  int unit = (ten == 7 || ten == 9) ? n % 10 + 10 : n % 10;
  std::string base = tens[ten];
  // 80 takes its s only when it ends the number: "quatre-vingts", but "quatre-vingt mille".
  if (unit == 0) return ten == 8 && lastGroup ? base + "s" : base;
  // 21 is "vingt et un" and 71 "soixante et onze". 81 and 91 are excluded and take the hyphen:
  // "quatre-vingt-un", "quatre-vingt-onze".
  if ((unit == 1 || unit == 11) && ten != 8 && ten != 9) return base + " et " + small[unit];
  return base + "-" + small[unit];
}

std::string FrenchBelow1000(int n, bool lastGroup) {
  int rest = n % 100;
  int hundreds = n / 100;
  std::string words;
  if (hundreds) {
    words = hundreds == 1 ? "cent" : std::string(FrenchBelow100(hundreds, false)) + " cent";
    // The plural s needs several hundreds with nothing after them: 200 is "deux cents", but 203 is
    // "deux cent trois" and 200000 "deux cent mille".
    if (hundreds > 1 && rest == 0 && lastGroup) words += "s";
  }
  // A rest of 0 is skipped unless n is 0, since FrenchBelow100(0) is "zéro".
  if (rest || n == 0) words = Join(words, FrenchBelow100(rest, lastGroup));
  return words;
}

std::string French(int n) {
  if (n < 1000) return FrenchBelow1000(n, true);
  // lastGroup is false because "mille" follows, which keeps the s off both 80 and whole hundreds
  // in the count.
  std::string thousands = n / 1000 == 1 ? "mille" : FrenchBelow1000(n / 1000, false) + " mille";
  return Join(thousands, n % 1000 ? FrenchBelow1000(n % 1000, true) : "");
}

// --- Italian: one word ("cinquantasei"); tens drop their vowel before "uno" and "otto" ---
std::string ItalianBelow1000(int n) {
  static const Words20 small{"zero", "uno", "due", "tre", "quattro", "cinque", "sei", "sette", "otto", "nove",
                             "dieci", "undici", "dodici", "tredici", "quattordici", "quindici", "sedici",
                             "diciassette", "diciotto", "diciannove"};
  static const Words10 tens{"", "", "venti", "trenta", "quaranta", "cinquanta", "sessanta", "settanta", "ottanta",
                            "novanta"};
  // One hundred is plain "cento"; 200 is "duecento".
  std::string words = n >= 100 ? std::string(n / 100 == 1 ? "" : small[n / 100]) + "cento" : "";
  int rest = n % 100;
  if (rest >= 20) {
    std::string ten = tens[rest / 10];
    int unit = rest % 10;
    // Drops the final vowel of the ten: 28 is "vent" + "otto", "ventotto". The last character of
    // each ten used here is one plain byte, so pop_back cannot split a letter.
    if (unit == 1 || unit == 8) ten.pop_back();
    words += ten + (unit ? small[unit] : "");
  } else if (rest > 0 || n == 0) {
    words += small[rest];
  }
  return words;
}

// A "tre" that ends a longer number carries the stress: "ventitré", "centotré".
std::string ItalianStressed(std::string words) {
  const std::string three = "tre";
  // The strict size test leaves the number 3 itself as "tre".
  if (words.size() > three.size() && words.compare(words.size() - three.size(), three.size(), three) == 0)
    words.replace(words.size() - three.size(), three.size(), "tré");
  return words;
}

std::string Italian(int n) {
  if (n < 1000) return ItalianStressed(ItalianBelow1000(n));
  // One thousand is "mille", but from two on the ending is "mila": 2000 is "duemila".
  std::string thousands = n / 1000 == 1 ? "mille" : ItalianStressed(ItalianBelow1000(n / 1000)) + "mila";
  // The accent is applied after joining, so a rest of just 3 is seen as the end of a longer word:
  // 1003 is "milletré".
  return ItalianStressed(thousands + (n % 1000 ? ItalianBelow1000(n % 1000) : ""));
}

}  // namespace

std::string NumberWords(Language language, long long n) {
  // The language functions rely on this range: up to 999999 the count n / 1000 stays below 1000,
  // so no table is read past its end. It also makes the narrowing to int lossless.
  if (n < 0 || n > MAX_SPOKEN_NUMBER) return std::to_string(n);
  const int number = static_cast<int>(n);
  switch (language) {
    case Language::GERMAN: return German(number);
    case Language::JAPANESE: return Japanese(number);
    case Language::TURKISH: return Turkish(number);
    case Language::DUTCH: return Dutch(number);
    case Language::SPANISH: return Spanish(number);
    case Language::PORTUGUES: return Portuguese(number);
    case Language::RUSSIAN: return Russian(number);
    case Language::KOREAN: return Korean(number);
    case Language::FRENCH: return French(number);
    case Language::ITALIAN: return Italian(number);
    // English leaves the switch and shares the final return with values that match no case, so the
    // function always returns words.
    case Language::ENGLISH: break;
  }
  return English(number);
}
