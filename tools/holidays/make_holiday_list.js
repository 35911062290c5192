// Turns the Japanese holiday data of @holiday-jp/holiday_jp into the program's default holiday
// list, written to standard output as UTF-8 with LF line ends (make_holiday_list.sh converts it).
//
//   node make_holiday_list.js list      the holiday list
//   node make_holiday_list.js source    every holiday of the data as "YYYY-MM-DD,name", in date order
//
// The list keeps a yearly rule (D: a fixed date, W: the n-th weekday of a month) only where that
// rule names the right holiday in every year the data covers; every other holiday of those years
// becomes a dated line (Y: one day of one year). So the list and the data agree on every day of
// the covered years, and a reader that knows only D and W still finds the yearly holidays.

'use strict';

// The package is looked up from the directory that make_holiday_list.sh installed it in.
const modules = process.env.TESSALY_HOLIDAY_MODULES || __dirname;
const holidayJp = require(require.resolve('@holiday-jp/holiday_jp', { paths: [modules] }));

const kWeekdayCodes = ['SU', 'MO', 'TU', 'WE', 'TH', 'FR', 'SA'];

function fail(message) {
  process.stderr.write(`make_holiday_list: ${message}\n`);
  process.exit(1);
}

// Every holiday as { year, month, day, name }, in date order.
function readHolidays() {
  const holidays = [];
  for (const [date, entry] of Object.entries(holidayJp.holidays)) {
    const match = /^(\d{4})-(\d{2})-(\d{2})$/.exec(date);
    if (!match || !entry || entry.date !== date || typeof entry.name !== 'string' || entry.name === '') {
      fail(`unexpected entry ${JSON.stringify(date)} in the holiday data`);
    }
    if (/[,\r\n]/.test(entry.name)) {
      fail(`the name of ${date} holds a comma or a line break, which the list cannot hold`);
    }
    holidays.push({ year: +match[1], month: +match[2], day: +match[3], name: entry.name });
  }
  holidays.sort((a, b) => a.year - b.year || a.month - b.month || a.day - b.day);
  return holidays;
}

function key(year, month, day) {
  return `${year}-${month}-${day}`;
}

function weekdayOf(year, month, day) {
  return new Date(Date.UTC(year, month - 1, day)).getUTCDay();
}

function daysInMonth(year, month) {
  return new Date(Date.UTC(year, month, 0)).getUTCDate();
}

// Day of the month of the week-th weekday, or 0 when the month has no such day.
function nthWeekday(year, month, weekday, week) {
  const first = 1 + ((weekday - weekdayOf(year, month, 1) + 7) % 7);
  const day = first + (week - 1) * 7;
  return day <= daysInMonth(year, month) ? day : 0;
}

function makeList(holidays) {
  const names = new Map(holidays.map((h) => [key(h.year, h.month, h.day), h.name]));
  const firstYear = holidays[0].year;
  const lastYear = holidays[holidays.length - 1].year;
  const years = [];
  for (let y = firstYear; y <= lastYear; ++y) {
    if (!holidays.some((h) => h.year === y)) {
      fail(`the data has no holiday in ${y}: the years it covers are not one span`);
    }
    years.push(y);
  }

  // A yearly rule is kept when, in every covered year, its day is a holiday of its name.
  const fixed = new Map();
  const weekly = new Map();
  for (const h of holidays) {
    const f = `${h.month},${h.day},${h.name}`;
    if (!fixed.has(f)) {
      fixed.set(f, years.every((y) => names.get(key(y, h.month, h.day)) === h.name) ? h : null);
    }
    const weekday = weekdayOf(h.year, h.month, h.day);
    const week = Math.floor((h.day - 1) / 7) + 1;
    const w = `${h.month},${weekday},${week},${h.name}`;
    if (!weekly.has(w)) {
      const right = years.every((y) => {
        const day = nthWeekday(y, h.month, weekday, week);
        return day !== 0 && names.get(key(y, h.month, day)) === h.name;
      });
      weekly.set(w, right ? { month: h.month, weekday, week, name: h.name } : null);
    }
  }
  const fixedRules = [...fixed.values()].filter(Boolean).sort((a, b) => a.month - b.month || a.day - b.day);
  const weeklyRules = [...weekly.values()].filter(Boolean).sort((a, b) => a.month - b.month || a.week - b.week);

  // The reader asks fixed rules first, then weekday rules, then dated lines: a day that a yearly
  // rule already names needs no dated line.
  const coveredByYearly = (h) =>
    fixedRules.some((r) => r.month === h.month && r.day === h.day) ||
    weeklyRules.some((r) => r.month === h.month && nthWeekday(h.year, h.month, r.weekday, r.week) === h.day);

  const lines = [
    '名前,種別,月,日/曜日,週',
    `# ${firstYear}年から${lastYear}年までの祝日と休日 (@holiday-jp/holiday_jp ${holidayJp.VERSION} から生成)。` +
      '種別 Y の行は 年 月 日 のその一日だけの休日',
  ];
  for (const r of fixedRules) lines.push(`${r.name},D,${r.month},${r.day}`);
  for (const r of weeklyRules) lines.push(`${r.name},W,${r.month},${kWeekdayCodes[r.weekday]},${r.week}`);
  for (const h of holidays) {
    if (!coveredByYearly(h)) lines.push(`${h.name},Y,${h.year},${h.month},${h.day}`);
  }
  return lines;
}

function pad(n) {
  return String(n).padStart(2, '0');
}

const mode = process.argv[2];
const holidays = readHolidays();
if (holidays.length === 0) fail('the holiday data is empty');
let lines;
if (mode === 'list') {
  lines = makeList(holidays);
} else if (mode === 'source') {
  lines = holidays.map((h) => `${h.year}-${pad(h.month)}-${pad(h.day)},${h.name}`);
} else {
  fail('usage: node make_holiday_list.js list|source');
}
process.stdout.write(lines.join('\n') + '\n');
