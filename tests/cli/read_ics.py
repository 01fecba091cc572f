#!/usr/bin/python3
"""Reads an iCalendar file with python3-icalendar, a reader independent of
libical, and prints what it found as JSON: the calendar's properties, the
number of events by category, whether every event has what it must, and the
UIDs in file order."""
import json
import sys

from icalendar import Calendar

with open(sys.argv[1], "rb") as f:
    calendar = Calendar.from_ical(f.read())

found = {name: str(calendar.get(name, "")) for name in ("PRODID", "VERSION", "CALSCALE", "NAME", "X-WR-CALNAME")}
kinds = {}
uids = []
rules = {}
complete = True
for event in calendar.walk("VEVENT"):
    uids.append(str(event.get("UID")))
    if event.get("RRULE") is not None:
        rules[str(event.get("UID"))] = event.get("RRULE").to_ical().decode()
    categories = event.get("CATEGORIES")
    if not isinstance(categories, list):
        categories = [categories]
    first = categories[0].cats[0] if categories and categories[0] is not None else ""
    kinds[first] = kinds.get(first, 0) + 1
    start, end = event.get("DTSTART"), event.get("DTEND")
    complete = complete and all(event.get(p) is not None for p in ("UID", "DTSTAMP", "SUMMARY"))
    # All-day: dates, not date-times.
    complete = complete and start is not None and end is not None
    complete = complete and type(start.dt).__name__ == "date" and type(end.dt).__name__ == "date"
print(json.dumps({"calendar": found, "kinds": kinds, "uids": uids, "rules": rules, "complete": complete},
                 ensure_ascii=False))
