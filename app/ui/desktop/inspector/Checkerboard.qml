pragma ComponentBehavior: Bound
import QtQuick

// Grey and white squares behind a colour that may be see-through; children draw on top.
Item {
    id: board

    property int cell: 6

    clip: true

    Grid {
        id: grid
        columns: Math.ceil(board.width / board.cell)
        Repeater {
            model: grid.columns * Math.ceil(board.height / board.cell)
            delegate: Rectangle {
                required property int index
                width: board.cell
                height: board.cell
                color: (index % grid.columns + Math.floor(index / grid.columns)) % 2 === 0 ? "#FFFFFF" : "#C8C8C8"
            }
        }
    }
}
