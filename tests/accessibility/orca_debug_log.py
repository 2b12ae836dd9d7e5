"""Starts Orca with its debug log written line by line (Orca 43 leaves it
in a buffer until it exits) and blind to other Orcas of the same user
(another suite's, which its start would otherwise refuse or kill).

usage: orca_debug_log.py LOG [orca's options...]"""
import builtins
import sys

LOG = sys.argv[1]
ORCA = "/usr/bin/orca"
real_open = builtins.open


def line_buffered(file, mode="r", *args, **kwargs):
    if file == LOG and "w" in mode:
        return real_open(file, mode, buffering=1, encoding="utf-8")
    return real_open(file, mode, *args, **kwargs)


builtins.open = line_buffered
sys.argv = ["orca", "--debug-file", LOG] + sys.argv[2:]
launcher = {"__name__": "orca_launcher", "__file__": ORCA}
with real_open(ORCA, encoding="utf-8") as source:
    exec(compile(source.read(), ORCA, "exec"), launcher)  # defines main() and its helpers
launcher["otherOrcas"] = lambda: []
sys.exit(launcher["main"]())
