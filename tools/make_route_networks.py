#!/usr/bin/env python3
"""Writes the rail route networks of the data set and the route fixtures of the tests: for each
network a route XML file and its binary point file (both described in docs/formats.md).

The data set gets short lines with one switch each: the streetcar tracks and their overhead wire
(Routes/StreetCar, line "StreetCar"), the cable-car line (Routes/CableCar, line "California") and
a trolley-bus wire (Routes/TrolleyBus, line "TrolleyBus"). The fixtures (tests/fixtures/routes)
are a small network and copies of it with one fault each. Every run writes the same bytes; with
--check nothing is written and the exit code is 1 when a file on disk differs."""
import math
import os
import struct
import sys
from xml.sax.saxutils import quoteattr

from generated_files import write_or_check

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
TEXT_FIELD = 256  # bytes of a name in the point file
POINT_SPACING = 500  # world units between the points of a generated track
WIRE_HEIGHT = 550  # the overhead wire above the rails


# --- point file -------------------------------------------------------------------------------

def fixed_text(name):
    """A name in its 256-byte field; bytes are taken as they are (a full field has no zero)."""
    raw = name if isinstance(name, bytes) else name.encode("utf-8")
    assert len(raw) <= TEXT_FIELD
    return raw + b"\0" * (TEXT_FIELD - len(raw))


def point_record(name, points, count=None):
    """One track record; count, when given, is written in place of the true point count."""
    data = fixed_text(name) + struct.pack("<i", len(points) if count is None else count)
    for point in points:
        x, y, z = point[:3]
        w = point[3] if len(point) > 3 else 1.0
        data += struct.pack("<4f", x, y, z, w)
    return data


def point_file(set_name, records, track_count=None):
    """The header and the records (bytes each); track_count replaces the true record count."""
    count = len(records) if track_count is None else track_count
    return struct.pack("<i", 0) + fixed_text(set_name) + struct.pack("<I", count) + b"".join(records)


# --- route XML --------------------------------------------------------------------------------

def element(tag, attributes, children=(), indent=""):
    text = indent + "<" + tag + "".join(f" {k}={quoteattr(str(v))}" for k, v in attributes.items())
    if not children:
        return text + " />\n"
    inner = "".join(element(*child, indent=indent + "    ") for child in children)
    return text + ">\n" + inner + indent + "</" + tag + ">\n"


def counted(tag, child_tag, children, count=None):
    """A list element whose "count" is the number of children unless given."""
    return (tag, {"count": len(children) if count is None else count}, [(child_tag, *c) for c in children])


def route_element(tag, route):
    attributes = {k: v for k, v in route.items() if k not in ("switches", "switch_count")}
    states = [({"id": i, "state": s},) for i, s in route.get("switches", [])]
    children = [counted("switchstates", "switchstate", states, route.get("switch_count"))] if states else []
    return (tag, attributes, children)


def route_xml(route_file, tracks, switches, lines, closed=False, counts=None):
    """tracks: (name, attributes) pairs in order; switches: attribute dicts; lines: (name, route1,
    route2) with route dicts (None leaves the element out). counts overrides the list counts."""
    counts = counts or {}
    track_children = [({"name": name, **links},) for name, links in tracks]
    line_children = []
    for name, *routes in lines:
        line_children.append(({"name": name}, [route_element(tag, r) for tag, r in zip(("route1", "route2"), routes)
                                                if r is not None]))
    body = [
        ("general", {"routeFile": route_file, "closed": "true" if closed else "false"}),
        counted("tracks", "track", track_children, counts.get("tracks")),
        counted("switches", "switch", [(s,) for s in switches], counts.get("switches")),
        counted("lines", "line", line_children, counts.get("lines")),
    ]
    return '<?xml version="1.0" ?>\n' + element("routes", {}, body)


# --- geometry ---------------------------------------------------------------------------------

def polyline(start, end, spacing=POINT_SPACING, heading=None):
    """Points from start to end every spacing units or so. With a heading (a direction in x, y)
    the track leaves start along it and bends round towards end, as a branch leaves its switch."""
    length = math.dist(start[:2], end[:2])
    steps = max(1, round(length / spacing))
    control = tuple((a + b) / 2 for a, b in zip(start, end))
    if heading is not None:
        reach = ((end[0] - start[0]) * heading[0] + (end[1] - start[1]) * heading[1]) / 2
        control = (start[0] + heading[0] * reach, start[1] + heading[1] * reach, start[2])
    points = []
    for i in range(steps + 1):
        t = i / steps
        # A quadratic curve drawn towards the control point: straight when it is the middle.
        a, b, c = (1 - t) ** 2, 2 * t * (1 - t), t * t
        points.append(tuple(a * start[k] + b * control[k] + c * end[k] for k in range(2)) +
                      (start[2] + (end[2] - start[2]) * t, 1.0))
    return points


def unit(start, end):
    length = math.dist(start[:2], end[:2])
    return ((end[0] - start[0]) / length, (end[1] - start[1]) / length)


def raised(points, height):
    return [(x, y, z + height, w) for x, y, z, w in points]


# --- the data set's networks ------------------------------------------------------------------
#
# Each is a Y: the main track (1) runs into switch 1 towards a straight dead end (2, the main
# track's primary neighbour) or a branch (3) that goes on into the end track (4). The branch is
# the switch's left or right out-track as given; the switch starts the other way. Route 1
# drives 1 -> 3 -> 4 once the switch stands as the route asks; route 2 drives back from 4 to 1.

Y_LINKS = [
    {"id": 1, "nextLeft": 2, "nextRight": 3},
    {"id": 2, "prevLeft": 1},
    {"id": 3, "prevLeft": 1, "nextLeft": 4},
    {"id": 4, "prevLeft": 3},
]


def y_network(folder, stem, line, start, junction, left_end, branch_end, end, branch_side, height=0.0,
              alignment_speed=0.0):
    tracks = [polyline(start, junction), polyline(junction, left_end),
              polyline(junction, branch_end, heading=unit(start, junction)), polyline(branch_end, end)]
    tracks = [raised(t, height) for t in tracks]
    names = [f"{stem}_{n}" for n in ("Main", "Straight", "Branch", "End")]
    route_file = f"Routes\\{folder}\\{stem}.points"
    initial = "right" if branch_side == "left" else "left"
    left, right = (3, 2) if branch_side == "left" else (2, 3)
    states = [(1, branch_side)]
    route1 = {"startTrack": 1, "nextTrack": 3, "endTrack": 4, "startPoint": 2, "changeMode": "direction",
              "alignmentSpeed": alignment_speed, "switches": states}
    # Start points count in the track's own order: route 2 starts at the end track's far end.
    route2 = {"startTrack": 4, "nextTrack": 3, "endTrack": 1, "startPoint": len(tracks[3]) - 1, "switches": states}
    xml = route_xml(route_file, list(zip(names, Y_LINKS)),
                    [{"id": 1, "inTrack": 1, "leftOutTrack": left, "rightOutTrack": right, "initialState": initial}],
                    [(line, route1, route2)])
    points = point_file(stem, [point_record(n, t) for n, t in zip(names, tracks)])
    return {f"data/Routes/{folder}/{stem}.xml": xml.encode("utf-8"), f"data/Routes/{folder}/{stem}.points": points}


def data_files():
    files = {}
    # Streetcar rails along the middle row of the city, and their wire above them.
    street = dict(start=(1000, 14000, 0), junction=(11000, 14000, 0), left_end=(19000, 14000, 0),
                  branch_end=(19000, 17500, 0), end=(28000, 17500, 0))
    files.update(y_network("StreetCar", "StreetCar", "StreetCar", branch_side="right", **street))
    files.update(y_network("StreetCar", "StreetCar_Trolley", "StreetCar", branch_side="right", height=WIRE_HEIGHT,
                           **street))
    # The cable car climbs the city's east side; its route takes the left branch.
    files.update(y_network("CableCar", "CableCar", "California", start=(26000, 1000, 0), junction=(26000, 9000, 400),
                           left_end=(26000, 28000, 1800), branch_end=(23000, 16000, 900), end=(23000, 28000, 1700),
                           branch_side="left", alignment_speed=2.5))
    # A trolley-bus wire over the road along the west side.
    files.update(y_network("TrolleyBus", "TrolleyBus", "TrolleyBus", start=(4000, 1000, WIRE_HEIGHT),
                           junction=(4000, 12000, WIRE_HEIGHT), left_end=(4000, 28000, WIRE_HEIGHT),
                           branch_end=(7500, 20000, WIRE_HEIGHT), end=(7500, 28000, WIRE_HEIGHT),
                           branch_side="right"))
    return files


# --- the tests' fixtures ----------------------------------------------------------------------
#
# "Small": three straight tracks meeting at (1000, 0, 0) and a fourth the point file never fills.
# Switch 1 has no initial state (it starts right); switch 2 names tracks outside the network and
# the unfilled one. Line "Small" leaves out route 2's start point and gives it its own speed; line
# "Stray" asks for switches that do not exist.

SMALL_TRACKS = [
    ("A", {"id": 11, "nextLeft": 2, "nextRight": 3, "switchID": 1}, polyline((0, 0, 0), (1000, 0, 0), spacing=250)),
    ("B", {"id": 12, "prevLeft": 1}, polyline((1000, 0, 0), (2000, 0, 0), spacing=250)),
    ("C", {"id": 13, "prevLeft": 1}, polyline((1000, 0, 0), (1000, 1000, 0), spacing=250)),
    ("Unfilled", {"id": 14}, None),
]
SMALL_SWITCHES = [
    {"id": 1, "inTrack": 1, "leftOutTrack": 2, "rightOutTrack": 3},
    {"id": 2, "inTrack": 9, "leftOutTrack": 4, "rightOutTrack": -1, "initialState": "left"},
]
SMALL_LINES = [
    ("Small", {"startTrack": 1, "nextTrack": 2, "endTrack": 2, "startPoint": 1, "changeMode": "direction",
               "targetAngle": 90, "alignmentSpeed": 1.5, "switches": [(1, "left")]},
     {"startTrack": 2, "nextTrack": 1, "endTrack": 1, "alignmentSpeed": 3, "switches": [(1, "right")]}),
    ("Stray", {"switches": [(0, "left"), (3, "left"), (-1, "left")]},
     {"switches": [(2000000000, "left")]}),
]
LONG_NAME = "N" * TEXT_FIELD


def small_records(tracks=SMALL_TRACKS):
    return [point_record(name, points) for name, _, points in tracks if points is not None]


def small_xml(route_file, tracks=SMALL_TRACKS, lines=SMALL_LINES, **kwargs):
    return route_xml(route_file, [(name, links) for name, links, _ in tracks], SMALL_SWITCHES, lines,
                     **kwargs).encode("utf-8")


def fixture(stem, records, tracks=SMALL_TRACKS, track_count=None, cut=0, **kwargs):
    points = point_file("Small", records, track_count)
    return {f"{stem}.xml": small_xml(f"{stem}.points", tracks, **kwargs),
            f"{stem}.points": points[:len(points) - cut] if cut else points}


def fixture_files():
    a, b, c = small_records()
    long_tracks = [(LONG_NAME, *SMALL_TRACKS[0][1:])] + SMALL_TRACKS[1:]
    files = {}
    files.update(fixture("Small", [a, b, c]))
    # Cut inside track B's points: A is whole, B and C never arrive.
    files.update(fixture("Truncated", [a, b, c], cut=len(c) + 20))
    files.update(fixture("NegativeCount", [a, point_record("B", [], count=-3), c]))
    files.update(fixture("HugeCount", [a, point_record("B", [], count=0x7FFFFFFF), c]))
    files.update(fixture("HugeTrackCount", [a, b, c], track_count=0xFFFFFFFF))
    files.update(fixture("LongName", [point_record(LONG_NAME.encode(), SMALL_TRACKS[0][2]), b, c], long_tracks))
    files.update(fixture("UnknownTrack", [a, point_record("Nowhere", [(5, 5, 5)]), b, c]))
    short_lines = [(name, {**route1, "switch_count": 3}, route2) for name, route1, route2 in SMALL_LINES]
    short_lines.append(("Half", {"startTrack": 3, "startPoint": 2}, None))
    files["FuzzPoints.xml"] = small_xml("Fuzz.points")  # the point-file fuzz target's input
    files.update(fixture("ShortLists", [a, b, c], lines=short_lines,
                         counts={"tracks": 6, "switches": 5, "lines": 4}))
    return {f"tests/fixtures/routes/{name}": data for name, data in files.items()}


def main(args):
    return write_or_check({**data_files(), **fixture_files()}, ROOT, "tools/make_route_networks.py",
                          "--check" in args)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
