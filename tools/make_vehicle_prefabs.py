#!/usr/bin/env python3
"""Writes the sample vehicles' prefabs, Prefabs/<folder>/<type>.prefab beside each definition file:
the body entity with the model of tools/make_models.py and, below it, the nodes the vehicle code
finds by object key (wheels, cameras, doors, driver entry, driver, floor, passenger waypoints,
seats, sound positions) and the cockpit controls. Positions are prefab coordinates in the game's
frame (x forward, y left, z up), from the sizes in sample_vehicles.py. A road vehicle's body is a
VehicleEntity; the rail vehicles, the trailer and every node are plain VisBaseEntity_cl until their
classes exist. Every run writes the same bytes; with --check nothing is written and the exit code
is 1 when a file on disk differs."""
import os
import sys
from xml.sax.saxutils import quoteattr

from generated_files import write_or_check
from sample_vehicles import (BODIES, DRIVER_DISPLAY_NODE, FRONT_DOOR_SETBACK, IBIS_NODE, SCREEN_DEVICES, TRAILER_GAP,
                             WHEELS, body_model, door_model, driver_display_model, floor_model, ibis_model,
                             wheel_model)

PLAIN = "VisBaseEntity_cl"
ROAD_VEHICLE = "VehicleEntity"
CONTROL = "VehicleControlEntity"
BOX = "Models\\Box.model"  # 100 units a side, standing on z = 0
DRIVER_FIGURE = "Models\\Characters\\Player\\Player.model"
SEAT_PITCH = 90
DOOR_CLEARANCE = 60  # no seat nearer a door than this
DASHBOARD_STEP = 14
DOOR_STEP_IN = 40  # how far inside its door one stands who stepped in by it
CAPSULE_SKIN = 0.1  # the gap a character's capsule keeps to what it stands on (docs/formats.md)


def data_path(path):
    return path.replace("/", "\\")


def fmt(value):
    if isinstance(value, (tuple, list)):
        return ",".join(fmt(v) for v in value)
    if isinstance(value, float):
        return f"{value:g}"
    return str(value)


class Node:
    """One EntityShape: its key, its position, optional model, scaling and orientation, entity
    variables and children."""

    def __init__(self, key, position, model=None, scaling=None, orientation=None, cls=PLAIN,
                 variables=None, children=()):
        self.key, self.position, self.model, self.scaling = key, position, model, scaling
        self.orientation, self.cls, self.variables = orientation, cls, variables
        self.children = list(children)

    def write(self, lines, ids, depth):
        ids.append(len(ids) + 1)
        properties = [("UniqueID", ids[-1]), ("EntityClass", self.cls), ("ObjectKey", self.key),
                      ("Position", self.position)]
        if self.orientation:
            properties.append(("Orientation", self.orientation))
        if self.scaling:
            properties.append(("Scaling", self.scaling))
        if self.model:
            properties.append(("ModelFile", self.model))
        if self.variables:
            properties.append(("EntityPropertyString", "".join(f"{k}={v};" for k, v in self.variables)))
        write_shape(lines, ids, depth, "EntityShape", properties, self.children)


def write_shape(lines, ids, depth, shape_class, properties, children=()):
    pad = "    " * depth
    lines.append(f'{pad}<shape class="{shape_class}">')
    for name, value in properties:
        lines.append(f'{pad}    <property name="{name}" value={quoteattr(fmt(value))} />')
    for child in children:
        child.write(lines, ids, depth + 1)
    lines.append(f"{pad}</shape>")


class Lamp:
    """A point light below a node (a DynLightShape): its key, position, colour and reach."""

    def __init__(self, key, position, colour, radius, multiplier=1.0):
        self.key, self.position, self.colour, self.radius, self.multiplier = key, position, colour, radius, multiplier

    def write(self, lines, ids, depth):
        ids.append(len(ids) + 1)
        write_shape(lines, ids, depth, "DynLightShape", [
            ("UniqueID", ids[-1]), ("ObjectKey", self.key), ("LightType", "Point"), ("Position", self.position),
            ("LightColor", self.colour), ("Radius", self.radius), ("Multiplier", self.multiplier)])


def prefab(root):
    lines = ['<?xml version="1.0" encoding="utf-8"?>', "<prefab>"]
    root.write(lines, [], 1)
    lines.append("</prefab>")
    return "\n".join(lines) + "\n"


def scaled_box(size):
    return [s / 100 for s in size]


def box_node(key, position, size, **kw):
    return Node(key, position, BOX, scaled_box(size), **kw)


def floor_node(key, x, z, name):
    """The floor characters stand on inside, its top where one standing on the body's floor at z
    rests: a rider is put onto it wherever the vehicle carries him."""
    return Node(key, (x, 0, z + CAPSULE_SKIN), data_path(floor_model(name)))


def body(name):
    length, width, height, clearance, wheel, axle = BODIES[name]
    return length / 2, width / 2, height, clearance, wheel, axle


def wheel_pair(names, x, half_width, wheel):
    radius, tyre = WHEELS[wheel]
    y = half_width - tyre / 2
    return [Node(key, (x, side * y, radius), data_path(wheel_model(wheel)))
            for key, side in zip(names, (1, -1))]


def four_wheels(axle, half_width, wheel):
    return (wheel_pair(["wheelFL", "wheelFR"], axle, half_width, wheel)
            + wheel_pair(["wheelRL", "wheelRR"], -axle, half_width, wheel))


def door(key, x, name):
    """A door in the right side (-y) of the body named, at its sill; its model's "open" swings it."""
    half_width, clearance = BODIES[name][1] / 2, BODIES[name][3]
    return Node(key, (x, -half_width, clearance), data_path(door_model(name)))


def seats(x_from, x_to, half_width, clearance, keep_clear):
    """Two rows of seats from x_from back to x_to, leaving the door areas free."""
    rows = []
    x = x_from
    while x >= x_to:
        if all(abs(x - d) > DOOR_CLEARANCE for d in keep_clear):
            rows += [Node("seat", (x, side * (half_width - 45), clearance + 45)) for side in (1, -1)]
        x -= SEAT_PITCH
    return Node("seats", (0, 0, clearance), children=rows)


def waypoints(points, clearance):
    return [Node(key, (x, y, clearance)) for key, x, y in points]


def control(identification, position, states=2, needle=None, push=False):
    """A cockpit control on the dashboard: state children "0", "1", ... (small boxes), or a needle
    turning up to the given angles, or with neither a box to click."""
    variables = [("m_eIdentification", identification)]
    if push:
        variables.append(("m_bIsPushControl", "TRUE"))
    if needle:
        angles, value = needle
        variables += [("m_vMaxRotatingAngles", fmt(angles)), ("m_fMaxRotatingValue", fmt(value))]
        return Node(identification.lower(), position, BOX, scaled_box((2, 2, 8)), cls=CONTROL,
                    variables=variables)
    if not states:
        return Node(identification.lower(), position, BOX, scaled_box((6, 6, 6)), cls=CONTROL,
                    variables=variables)
    children = [box_node(str(i), position, (6, 6, 6 + 2 * i)) for i in range(states)]
    return Node(identification.lower(), position, cls=CONTROL, variables=variables, children=children)


def dashboard(front, half_width, clearance, controls):
    x, y, z = front - 30, half_width - 30, clearance + 120
    return [control(ident, (x, y - i * DASHBOARD_STEP, z), **kw) for i, (ident, kw) in enumerate(controls)]


BUS_CONTROLS = [
    ("DOOR_1", {}), ("DOOR_2", {}), ("PARKING_BRAKE", {}), ("HEADLIGHT", {}), ("HAZARDLIGHTS", {}),
    ("KNEELING", {}), ("HORN", {"push": True}), ("IBIS_CAM", {"states": 0}), ("FAREBOX_CAM", {"states": 0}),
    ("SPEED_DISPLAY", {"needle": ((0, 0, -270), 120)}),
]
TROLLEY_CONTROLS = BUS_CONTROLS + [("BOW_COLLECTOR", {})]
STREETCAR_CONTROLS = [("DOOR_1", {}), ("DOOR_2", {}), ("IBIS_CAM", {"states": 0}), ("FAREBOX_CAM", {"states": 0})]


DISPLAY_LAMP_COLOUR = (200, 230, 255)
DISPLAY_LAMP_RADIUS = 60


def screen_device(key, model_path, position):
    """A device with a screen, with its lamp "light" just behind it on the driver's side."""
    size = SCREEN_DEVICES[model_path]
    lamp_at = (position[0] - size[0], position[1], position[2] + size[2] / 2)
    return Node(key, position, data_path(model_path),
                children=[Lamp("light", lamp_at, DISPLAY_LAMP_COLOUR, DISPLAY_LAMP_RADIUS)])


def driver_display(front, half_width, clearance):
    """The screen on the dashboard before the driver, above the controls."""
    return screen_device(DRIVER_DISPLAY_NODE, driver_display_model(), (front - 30, half_width - 60, clearance + 140))


def ibis_device(front, half_width, clearance):
    """The IBIS device beside the dashboard, towards the door, just before its camera."""
    return screen_device(IBIS_NODE, ibis_model(), (front - 30, half_width - 90, clearance + 125))


def cab(name, extra_cameras=(), entry_inside=False):
    """The driver's place of a bus or streetcar: cameras, entry, driver figure, steering wheel. The
    driver enters from beside the front door, or a bus's from the floor just inside it, where he
    who walked in by it stands."""
    front, half_width, _, z = body(name)[:4]
    door_x = front - FRONT_DOOR_SETBACK
    entry = (door_x, -half_width + DOOR_STEP_IN, z) if entry_inside else (door_x, -half_width - 80, 0)
    cameras = [
        Node("camDriver", (front - 80, half_width - 60, z + 150)),
        Node("camPassengers", (front - 120, 0, z + 160), orientation=(180, 0, 0)),
        Node("camIBIS", (front - 50, half_width - 90, z + 120)),
        Node("camFareBox", (front - 90, half_width - 110, z + 110)),
        Node("camMirrorLeft", (front + 20, half_width + 20, z + 180), orientation=(180, 0, 0)),
        Node("camMirrorRight", (front + 20, -half_width - 20, z + 180), orientation=(180, 0, 0)),
        Node("camFrontDoor", (door_x, -half_width - 200, 170), orientation=(90, 0, 0)),
    ] + [Node(key, (x, -half_width - 200, 170), orientation=(90, 0, 0)) for key, x in extra_cameras]
    return cameras + [
        Node("driverEntry", entry),
        Node("driver", (front - 80, half_width - 60, z + 20), DRIVER_FIGURE, scaling=(0.8, 0.8, 0.8)),
        box_node("steeringWheel", (front - 55, half_width - 60, z + 95), (3, 45, 45)),
        floor_node("floor", 0, z, name),
    ]


def exits(door_x, half_width, which="back"):
    return [(f"wp_door_{which}", door_x, -half_width + DOOR_STEP_IN), (f"wp_seat_out_{which}", door_x + 60, 0)]


def bus_front(name, second_door, exit_points, controls):
    """A bus body's own nodes: wheels, cab, doors, engine, waypoints, seats and dashboard."""
    front, half, height, z, wheel, axle = body(name)
    children = four_wheels(axle, half, wheel)
    front_door = front - FRONT_DOOR_SETBACK
    children += cab(name, [("camBackDoor", second_door)], entry_inside=True)
    children += [door("doorFront", front_door, name), door("doorBack", second_door, name),
                 Node("engine", (-front + 100, 0, z + 100))]
    children += waypoints([("wp_door_front", front_door, -half + DOOR_STEP_IN), ("wp_driver", front - 120, half - 60),
                           ("wp_seat_in", front - 200, 0)] + exit_points, z)
    children.append(seats(front - 250, -front + 60, half, z, [front_door, second_door]))
    return children + dashboard(front, half, z, controls) + [driver_display(front, half, z),
                                                              ibis_device(front, half, z)]


def road_bus(name, controls, extra=()):
    front, half = body(name)[:2]
    back_door = -front * 0.15
    children = bus_front(name, back_door, exits(back_door, half), controls) + list(extra)
    return Node(name, (0, 0, 0), data_path(body_model(name)), cls=ROAD_VEHICLE, children=children)


def trolley_bus():
    height, clearance = BODIES["TrolleyBus"][2:4]
    return road_bus("TrolleyBus", TROLLEY_CONTROLS, [Node("bowCollector", (-300, 0, clearance + height))])


def articulated_bus():
    name, trailer_name = "ArticulatedBus", "ArticulatedBus_Trailer"
    front, half, height, z, wheel, axle = body(name)
    t_half, t_axle = BODIES[trailer_name][0] / 2, BODIES[trailer_name][5]
    tx = -front - TRAILER_GAP - t_half
    middle_door, back_door = -front * 0.5, tx
    exit_points = exits(middle_door, half, "middle") + exits(back_door, half)
    children = bus_front(name, middle_door, exit_points, BUS_CONTROLS)
    children.append(Node("collar", (-front - TRAILER_GAP / 2, 0, z)))
    trailer = wheel_pair(["wheelTrailerL", "wheelTrailerR"], tx - t_axle, half, wheel)
    trailer += [door("doorTrailer", back_door, trailer_name),
                floor_node("floorTrailer", tx, z, trailer_name),
                Node("seats", (tx, 0, z), children=seats(tx + t_half - 60, tx - t_half + 60, half, z,
                                                         [back_door]).children)]
    children.append(Node("trailer", (tx, 0, 0), data_path(body_model(trailer_name)), children=trailer))
    return Node(name, (0, 0, 0), data_path(body_model(name)), cls=ROAD_VEHICLE, children=children)


def car_nodes(name):
    """A car's wheels, steering wheel, seated driver and engine."""
    front, half, height, z, wheel, axle = body(name)
    return four_wheels(axle, half, wheel) + [
        box_node("steeringWheel", (40, half - 50, z + 60), (3, 35, 35)),
        Node("driver", (0, half - 50, 0), DRIVER_FIGURE, scaling=(0.7, 0.7, 0.7)),
        Node("engine", (front - 60, 0, z + 40))]


def sedan():
    return Node("Sedan", (0, 0, 0), data_path(body_model("Sedan")), cls=ROAD_VEHICLE, children=car_nodes("Sedan"))


def pickup():
    """The player's own car at his home: a car with the driver's entry and cameras."""
    name = "Pickup"
    front, half, height, z = body(name)[:4]
    children = car_nodes(name) + [
        Node("camDriver", (0, half - 50, z + 90)),
        Node("camMirrorLeft", (60, half + 15, z + 70), orientation=(180, 0, 0)),
        Node("camMirrorRight", (60, -half - 15, z + 70), orientation=(180, 0, 0)),
        Node("driverEntry", (0, half + 80, 0)),
    ]
    return Node(name, (0, 0, 0), data_path(body_model(name)), cls=ROAD_VEHICLE, children=children)


def bogie(key, x, axles, wheel):
    radius = WHEELS[wheel][0]
    return Node(key, (x, 0, 0), children=[Node(a, (ax, 0, radius), data_path(wheel_model(wheel))) for a, ax in axles])


def streetcar():
    name = "StreetCar"
    front, half, height, z, wheel, axle = body(name)
    front_door, back_door = front - FRONT_DOOR_SETBACK, -front * 0.4
    children = [bogie("bogieFront", axle, [("axleFrontFront", axle + 90), ("axleFrontRear", axle - 90)], wheel),
                bogie("bogieRear", -axle, [("axleRearFront", -axle + 90), ("axleRearRear", -axle - 90)], wheel)]
    children += cab(name)
    children += [door("doorFront", front_door, name), door("doorBack", back_door, name),
                 Node("bowCollector", (0, 0, z + height))]
    children += waypoints([("wp_door_front", front_door, -half + DOOR_STEP_IN), ("wp_driver", front - 120, half - 60),
                           ("wp_seat_in", front - 200, 0), ("wp_door_back", back_door, -half + DOOR_STEP_IN),
                           ("wp_seat_out_back", back_door + 60, 0)], z)
    children.append(seats(front - 250, -front + 60, half, z, [front_door, back_door]))
    children += dashboard(front, half, z, STREETCAR_CONTROLS) + [ibis_device(front, half, z)]
    return Node(name, (0, 0, 0), data_path(body_model(name)), children=children)


def cable_car():
    name = "CableCar_California"
    front, half, height, z, wheel, axle = body(name)
    children = [bogie("bogieFront", axle, [("axleFront", axle)], wheel),
                bogie("bogieRear", -axle, [("axleRear", -axle)], wheel)]
    children += [
        Node("camGripman", (front - 120, 0, z + 170)),
        Node("camBrakeman", (-front + 60, 0, z + 170), orientation=(180, 0, 0)),
        Node("camPassengers", (0, 0, z + 160)),
        Node("camStep", (front - 150, -half - 150, 170), orientation=(90, 0, 0)),
        Node("driverEntry", (front - 60, -half - 80, 0)),
        Node("driverEntryBack", (-front + 60, -half - 80, 0)),
        Node("driver", (front - 120, 0, z), DRIVER_FIGURE, scaling=(0.8, 0.8, 0.8)),
        floor_node("floor", 0, z, name),
        door("doorFront", front * 0.3, name), door("doorBack", -front * 0.3, name),
        box_node("gripLever", (front - 150, 0, z), (4, 4, 110)),
        box_node("bell", (front - 40, 0, z + height - 30), (15, 15, 15)),
    ]
    children += waypoints([("wp_door_front", front * 0.3, -half + 40), ("wp_seat_in", 0, 0),
                           ("wp_door_back", -front * 0.3, -half + 40), ("wp_seat_out_back", -front * 0.3 + 60, 0)], z)
    children.append(seats(front - 200, -front + 60, half, z, [front * 0.3, -front * 0.3]))
    return Node(name, (0, 0, 0), data_path(body_model(name)), children=children)


PREFABS = {
    "Prefabs/Vehicles/Cars/CityBus.prefab": lambda: road_bus("CityBus", BUS_CONTROLS),
    "Prefabs/Vehicles/Cars/ArticulatedBus.prefab": articulated_bus,
    "Prefabs/Vehicles/Cars/TrolleyBus.prefab": trolley_bus,
    "Prefabs/Vehicles/Cars/Pickup.prefab": pickup,
    "Prefabs/AI_Vehicles/Cars/Sedan.prefab": sedan,
    # The AI's transport vehicles and its light truck are the player's kinds, driven by the AI.
    "Prefabs/AI_Vehicles/Buses/CityBus.prefab": lambda: road_bus("CityBus", BUS_CONTROLS),
    "Prefabs/AI_Vehicles/TrolleyBuses/TrolleyBus.prefab": trolley_bus,
    "Prefabs/AI_Vehicles/Trucks/Pickup.prefab": pickup,
    "Prefabs/Vehicles/StreetCars/StreetCar.prefab": streetcar,
    "Prefabs/Vehicles/CableCars/CableCar_California.prefab": cable_car,
}


def main(args):
    check = "--check" in args
    folders = [a for a in args if a != "--check"]
    data_dir = folders[0] if folders else os.path.join(os.path.dirname(__file__), "..", "data")
    files = {name: prefab(make()).encode("utf-8") for name, make in PREFABS.items()}
    return write_or_check(files, data_dir, "tools/make_vehicle_prefabs.py", check)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
