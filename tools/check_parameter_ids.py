#!/usr/bin/env python3
"""Every parameter the public header names is tied to the pages' own number by a static_assert
in src/host/parameter_ids.cpp, so a parameter added to the header cannot drift from its control
unnoticed."""
import re
import sys

header, ties = sys.argv[1], sys.argv[2]
named = set(re.findall(r'^\s*(VEXA_PARAM_\w+)\s*=', open(header, encoding='utf-8').read(), re.M))
text = open(ties, encoding='utf-8').read()
tied = set(re.findall(r'\b(VEXA_PARAM_\w+)\b', text))
missing = sorted(named - tied)
if not named:
    sys.exit(f'{header}: no VEXA_PARAM_ names found')
for name in missing:
    print(f'{name} is not tied to its id in {ties}')
print(f'{len(named)} parameters, {len(named) - len(missing)} tied')
sys.exit(1 if missing else 0)
