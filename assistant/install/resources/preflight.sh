#!/bin/sh
# Run as root before the first installation: makes the download and mount folders of the assistant.
# SUITE_SYSTEM_ROOT, when set, is the sandbox the run works in.
root="${SUITE_SYSTEM_ROOT:-}"
mkdir -p "$root/tmp/Norvo/ZUL/Mount"
