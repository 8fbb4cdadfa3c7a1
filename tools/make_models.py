#!/usr/bin/env python3
"""Writes the placeholder models of the data set as glTF 2.0 ".model" files (JSON text with the
buffer embedded): Models/Box.model, Models/Ground.model, Models/Tree.model, Models/Characters/Player/Player.model, the traffic
lights' lamps, Models/TrafficLights/<colour>.model and their Unlit.model lens, and the sample vehicles' bodies and wheels,
Models/Vehicles/<type>/<type>.model, Models/Vehicles/Wheels/<wheel>.model and their doors,
Models/Vehicles/Doors/Door<height>.model, whose leaves swing open in the animation "open".
Shapes are given here in the game's frame (z up, x forward, y left, world units) and written in
glTF's (y up, front towards +z, metres), as docs/formats.md describes. Every run writes the same
bytes; with --check nothing is written and the exit code is 1 when a file on disk differs."""
import base64
import json
import math
import os
import struct
import sys

from generated_files import write_or_check
from sample_vehicles import (BODIES, DOOR_OPEN_SECONDS, DOOR_THICKNESS, DOOR_VEHICLES, DOOR_WIDTH, FRONT_DOOR_BUSES,
                             FRONT_DOOR_SETBACK, ROAD_VEHICLES, WHEELS, body_model, door_height, door_model,
                             wheel_model)

UNITS_PER_METRE = 100.0
FLOAT, UNSIGNED_SHORT = 5126, 5123
ARRAY_BUFFER, ELEMENT_ARRAY_BUFFER = 34962, 34963
WHITE = (1.0, 1.0, 1.0, 1.0)
GROUND_COLOUR = (0.42, 0.5, 0.36, 1.0)
BODY_COLOUR = (0.2, 0.3, 0.6, 1.0)
HEAD_COLOUR = (0.9, 0.75, 0.6, 1.0)
# The traffic lights' lamps, one model a colour: dark glass lit by a light of its own, so that a
# lamp that is on shows its colour by day and by night. A lamp that is off is hidden, and the
# unlit lens inside it shows.
LAMP_GLASS = (0.05, 0.05, 0.05, 1.0)
LAMP_LIGHTS = {
    "Red": (1.0, 0.08, 0.05),
    "Yellow": (1.0, 0.8, 0.1),
    "Green": (0.1, 0.9, 0.2),
    "Walk": (0.2, 1.0, 0.45),
}
UNLIT_LENS_COLOUR = (0.06, 0.06, 0.07, 1.0)
GROUND_SIZE = 10000
GROUND_TEXTURE_REPEAT = 1000  # units a texture covers before it repeats
BOX_SIZE = 100
BODY_SIZE = (25, 45, 140)
HEAD_SIZE = (22, 20, 35)
HEAD_HEIGHT = 145  # the head's base above the body's
PAINT_COLOUR = (0.85, 0.75, 0.2, 1.0)
GLASS_COLOUR = (0.3, 0.4, 0.45, 0.5)
TYRE_COLOUR = (0.1, 0.1, 0.1, 1.0)
# The vehicle base makes its rain and film windows from surfaces of these names.
GLASS_SURFACES = ["glass", "wiperglass", "glass_inside", "glass_inside_front"]
GLASS_THICKNESS = 2
# Not drawn: the shape of the vehicle's physics body.
COLLISION_NODE = "collision"

# A face of a box: outward normal and two edges u, v with u x v = normal, so that the corners
# in (u, v) order run counter-clockwise seen from outside.
BOX_FACES = [
    ((1, 0, 0), (0, 1, 0), (0, 0, 1)), ((-1, 0, 0), (0, -1, 0), (0, 0, 1)),
    ((0, 1, 0), (0, 0, 1), (1, 0, 0)), ((0, -1, 0), (0, 0, -1), (1, 0, 0)),
    ((0, 0, 1), (1, 0, 0), (0, 1, 0)), ((0, 0, -1), (-1, 0, 0), (0, 1, 0)),
]
CORNERS = [(-1, -1), (1, -1), (1, 1), (-1, 1)]


def to_gltf_axes(v):
    """The game's (x forward, y left, z up) as glTF's (x left, y up, z front)."""
    return (v[1], v[2], v[0])


def to_gltf_point(v):
    return tuple(c / UNITS_PER_METRE for c in to_gltf_axes(v))


class Geometry:
    """Vertices in the game's frame, with triangles as index triples."""

    def __init__(self):
        self.positions, self.normals, self.uvs, self.indices = [], [], [], []

    def add_quad(self, centre, normal, u, v, half_u, half_v, uv_scale=(1, 1)):
        first = len(self.positions)
        for cu, cv in CORNERS:
            self.positions.append(tuple(centre[i] + u[i] * cu * half_u + v[i] * cv * half_v for i in range(3)))
            self.normals.append(normal)
            self.uvs.append(((cu + 1) / 2 * uv_scale[0], (1 - cv) / 2 * uv_scale[1]))
        self.indices += [first + c for c in (0, 1, 2, 0, 2, 3)]


def box(size, faces=BOX_FACES):
    """A box of the given (x, y, z) size standing on z = 0, centred on the z axis (only the faces
    given)."""
    geometry = Geometry()
    half = [s / 2 for s in size]
    for normal, u, v in faces:
        centre = tuple(normal[i] * half[i] + (half[2] if i == 2 else 0) for i in range(3))
        half_u = sum(abs(u[i]) * half[i] for i in range(3))
        half_v = sum(abs(v[i]) * half[i] for i in range(3))
        geometry.add_quad(centre, normal, u, v, half_u, half_v)
    return geometry


def square(size, repeat):
    geometry = Geometry()
    geometry.add_quad((0, 0, 0), (0, 0, 1), (1, 0, 0), (0, 1, 0), size / 2, size / 2, (size / repeat,) * 2)
    return geometry


def float32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


class Buffer:
    """One binary buffer with a view and an accessor per vertex array."""

    def __init__(self):
        self.data = bytearray()
        self.views, self.accessors = [], []

    def add(self, rows, component, target=None):
        while len(self.data) % 4:
            self.data.append(0)
        width = len(rows[0])
        fmt = "<" + ("f" if component == FLOAT else "H") * width
        offset = len(self.data)
        for row in rows:
            self.data += struct.pack(fmt, *row)
        view = {"buffer": 0, "byteOffset": offset, "byteLength": len(self.data) - offset}
        if target:
            view["target"] = target
        self.views.append(view)
        stored = [[float32(c) if component == FLOAT else c for c in row] for row in rows]
        self.accessors.append({
            "bufferView": len(self.views) - 1,
            "componentType": component,
            "count": len(rows),
            "type": "SCALAR" if width == 1 else f"VEC{width}",
            "min": [min(row[i] for row in stored) for i in range(width)],
            "max": [max(row[i] for row in stored) for i in range(width)],
        })
        return len(self.accessors) - 1

    def add_geometry(self, geometry):
        return {
            "POSITION": self.add([to_gltf_point(p) for p in geometry.positions], FLOAT, ARRAY_BUFFER),
            "NORMAL": self.add([to_gltf_axes(n) for n in geometry.normals], FLOAT, ARRAY_BUFFER),
            "TEXCOORD_0": self.add(geometry.uvs, FLOAT, ARRAY_BUFFER),
        }, self.add([(i,) for i in geometry.indices], UNSIGNED_SHORT, ELEMENT_ARRAY_BUFFER)


def material(surface):
    """surface: (name, rgba), (name, rgba, extras) or (name, rgba, extras, emissive rgb)."""
    name, colour = surface[:2]
    written = {"name": name, "pbrMetallicRoughness": {"baseColorFactor": list(colour)}}
    if len(surface) > 2 and surface[2]:
        written["extras"] = surface[2]
    if len(surface) > 3:
        written["emissiveFactor"] = list(surface[3])
    return written


def rotation_about_z(degrees):
    """A turn about the game's up axis as a glTF quaternion (x, y, z, w): glTF's y is up."""
    half = math.radians(degrees) / 2
    return (0.0, math.sin(half), 0.0, math.cos(half))


def animation(buffer, name, channels):
    """channels: [(node index, "rotation", times, values)], values as glTF writes them."""
    samplers, targets = [], []
    for node, path, times, values in channels:
        samplers.append({"input": buffer.add([(t,) for t in times], FLOAT),
                         "output": buffer.add(values, FLOAT), "interpolation": "LINEAR"})
        targets.append({"sampler": len(samplers) - 1, "target": {"node": node, "path": path}})
    return {"name": name, "samplers": samplers, "channels": targets}


def model(surfaces, nodes, animations=()):
    """surfaces: [(name, rgba)] or [(name, rgba, extras)]; nodes: [(name, geometry, surface index, translation, children)]
    with translations in the game's frame and children as node indices; animations: [(name, channels)]."""
    buffer = Buffer()
    meshes, gltf_nodes = [], []
    for name, geometry, surface, translation, children in nodes:
        attributes, indices = buffer.add_geometry(geometry)
        meshes.append({"name": name, "primitives": [{"attributes": attributes, "indices": indices,
                                                      "material": surface}]})
        node = {"name": name, "mesh": len(meshes) - 1}
        if any(translation):
            node["translation"] = list(to_gltf_point(translation))
        if children:
            node["children"] = children
        gltf_nodes.append(node)
    children = {c for node in nodes for c in node[4]}
    gltf_animations = [animation(buffer, name, channels) for name, channels in animations]
    data = bytes(buffer.data)
    document = {
        "asset": {"version": "2.0", "generator": "Solvara tools/make_models.py"},
        "scene": 0,
        "scenes": [{"nodes": [i for i in range(len(nodes)) if i not in children]}],
        "nodes": gltf_nodes,
        "meshes": meshes,
        "materials": [material(surface) for surface in surfaces],
        **({"animations": gltf_animations} if gltf_animations else {}),
        "accessors": buffer.accessors,
        "bufferViews": buffer.views,
        "buffers": [{"byteLength": len(data),
                     "uri": "data:application/octet-stream;base64," + base64.b64encode(data).decode()}],
    }
    return json.dumps(document, indent=1) + "\n"


MODELS = {
    "Models/Box.model": lambda: model([("default", WHITE)], [("box", box((BOX_SIZE,) * 3), 0, (0, 0, 0), [])]),
    "Models/Ground.model": lambda: model([("ground", GROUND_COLOUR)], [
        ("ground", square(GROUND_SIZE, GROUND_TEXTURE_REPEAT), 0, (0, 0, 0), [])]),
    "Models/Characters/Player/Player.model": lambda: model(
        [("body", BODY_COLOUR), ("head", HEAD_COLOUR)],
        [("body", box(BODY_SIZE), 0, (0, 0, 0), [1]), ("head", box(HEAD_SIZE), 1, (0, 0, HEAD_HEIGHT), [])]),
}
for _name, _light in LAMP_LIGHTS.items():
    MODELS[f"Models/TrafficLights/{_name}.model"] = (
        lambda light=_light: model([("lamp", LAMP_GLASS, None, light)],
                                   [("lamp", box((BOX_SIZE,) * 3), 0, (0, 0, 0), [])]))
MODELS["Models/TrafficLights/Unlit.model"] = lambda: model(
    [("lens", UNLIT_LENS_COLOUR)], [("lens", box((BOX_SIZE,) * 3), 0, (0, 0, 0), [])])


# A tree: a trunk and a crown that sway in the wind with the shader effect the weather's vegetation
# component looks for, its calm wind in world units of lean per metre of height; only the trunk
# is in the way of bodies.
TRUNK_SIZE = (30, 30, 250)
CROWN_SIZE = (220, 220, 260)
CROWN_BASE = 200
TRUNK_COLOUR = (0.4, 0.27, 0.15, 1.0)
CROWN_COLOUR = (0.2, 0.45, 0.15, 1.0)
WIND_PASS = {"effect": "DeferredVegetationEntity_Wind", "parameters": {"WindStrength": "3, 0, 0, 0"}}


def tree():
    return model([("trunk", TRUNK_COLOUR, WIND_PASS), ("crown", CROWN_COLOUR, WIND_PASS)], [
        ("trunk", box(TRUNK_SIZE), 0, (0, 0, 0), []),
        ("crown", box(CROWN_SIZE), 1, (0, 0, CROWN_BASE), []),
        (COLLISION_NODE, box(TRUNK_SIZE), 0, (0, 0, 0), []),
    ])


MODELS["Models/Tree.model"] = tree


# The marker over a stop of a running schedule: a square a unit wide and high, which the sprite
# markers scale to their size and flatten to face the camera; it glows so that it shows at night.
MARKER_COLOUR = (0.1, 0.55, 0.2, 1.0)
MARKER_GLOW = (0.1, 0.6, 0.25)


def bus_stop_marker():
    return model([("marker", MARKER_COLOUR, None, MARKER_GLOW)], [("marker", box((1, 1, 1)), 0, (0, 0, 0), [])])


MODELS["Models/Common/busStopMarker.model"] = bus_stop_marker


RIGHT_FACE = BOX_FACES[3]


def box_with_doorway(size, door_x, door_height):
    """box(size) with a doorway DOOR_WIDTH wide and door_height high up from its base in its right
    side (-y), its middle door_x along x."""
    length, width, height = size
    geometry = box(size, [face for face in BOX_FACES if face != RIGHT_FACE])
    half_door = DOOR_WIDTH / 2
    # Before the doorway, behind it, and above it.
    pieces = [(door_x + half_door, length / 2, 0, height), (-length / 2, door_x - half_door, 0, height),
              (door_x - half_door, door_x + half_door, door_height, height)]
    normal, u, v = RIGHT_FACE
    for x0, x1, z0, z1 in pieces:
        geometry.add_quad(((x0 + x1) / 2, -width / 2, (z0 + z1) / 2), normal, u, v, (z1 - z0) / 2, (x1 - x0) / 2)
    return geometry


def vehicle_body(length, width, height, clearance, collision, front_door=None):
    """The body, its side windows (outside "glass", inside "glass_inside") and its windscreen
    ("wiperglass" outside, "glass_inside_front" inside), each a box of its own; a road vehicle's
    also its "collision" node, the body's box above the wheels, that its physics body is made of.
    A bus's collision node leaves its front doorway open, front_door (x, height) giving its middle
    along x and its height: characters walk in there when the door's own box gives way."""
    band = height * 0.3
    sill = clearance + height * 0.45
    front = length / 2
    t = GLASS_THICKNESS
    surfaces = [("paint", PAINT_COLOUR)] + [(name, GLASS_COLOUR) for name in GLASS_SURFACES]
    nodes = [
        ("body", box((length, width, height)), 0, (0, 0, clearance), []),
        ("windows", box((length * 0.8, width + 2 * t, band)), 1, (-length * 0.05, 0, sill), []),
        ("windscreen", box((t, width * 0.9, band * 1.3)), 2, (front + t / 2, 0, sill), []),
        ("windows_inside", box((length * 0.8, width - 2 * t, band)), 3, (-length * 0.05, 0, sill), []),
        ("windscreen_inside", box((t, width * 0.86, band * 1.3)), 4, (front - 3 * t / 2, 0, sill), []),
    ]
    if collision:
        size = (length, width, height)
        shape = box_with_doorway(size, *front_door) if front_door else box(size)
        nodes.append((COLLISION_NODE, shape, 0, (0, 0, clearance), []))
    return model(surfaces, nodes)


def wheel(radius, width):
    """A square wheel (or a rail axle) with its origin at the hub."""
    return model([("tyre", TYRE_COLOUR)], [("wheel", box((2 * radius, width, 2 * radius)), 0, (0, 0, -radius), [])])


def front_doorway(name):
    """Where a bus's collision node leaves its front door open: (middle along x, height); else None."""
    if name not in FRONT_DOOR_BUSES:
        return None
    return BODIES[name][0] / 2 - FRONT_DOOR_SETBACK, door_height(name)


for _name, (_length, _width, _height, _clearance, _wheel, _axle) in BODIES.items():
    MODELS[body_model(_name)] = lambda size=(_length, _width, _height, _clearance), road=_name in ROAD_VEHICLES, \
        doorway=front_doorway(_name): vehicle_body(*size, road, doorway)
for _name, _size in WHEELS.items():
    MODELS[wheel_model(_name)] = lambda size=_size: wheel(*size)


DOOR_COLOUR = (0.75, 0.75, 0.72, 1.0)


def moved(geometry, offset):
    for i, p in enumerate(geometry.positions):
        geometry.positions[i] = tuple(p[k] + offset[k] for k in range(3))
    return geometry


def door(height):
    """A door opening on the vehicle's right side (-y), its origin at the middle of the sill: two
    leaves hinged at the opening's front and back edges that swing a quarter turn outwards in
    "open", closed at its start and open at its end."""
    half = DOOR_WIDTH / 2
    leaf = (half, DOOR_THICKNESS, height)
    nodes = [
        ("leafFront", moved(box(leaf), (-half / 2, 0, 0)), 0, (half, 0, 0), []),
        ("leafBack", moved(box(leaf), (half / 2, 0, 0)), 0, (-half, 0, 0), []),
    ]
    times = [0.0, DOOR_OPEN_SECONDS]
    swing = [(0, "rotation", times, [rotation_about_z(0), rotation_about_z(90)]),
             (1, "rotation", times, [rotation_about_z(0), rotation_about_z(-90)])]
    return model([("door", DOOR_COLOUR)], nodes, [("open", swing)])


for _name in DOOR_VEHICLES:
    MODELS[door_model(_name)] = lambda height=door_height(_name): door(height)


def main(args):
    check = "--check" in args
    folders = [a for a in args if a != "--check"]
    data_dir = folders[0] if folders else os.path.join(os.path.dirname(__file__), "..", "data")
    files = {name: make().encode("utf-8") for name, make in MODELS.items()}
    return write_or_check(files, data_dir, "tools/make_models.py", check)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
